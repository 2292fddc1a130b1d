import { describe, expect, it } from "vitest";
import { normaliseCategories } from "../../../ui/research/categories";
import { normaliseCitations } from "../../../ui/research/citations";
import { buildExtraFields } from "../../../ui/research/extraFields";
import { humaniseKey } from "../../../ui/research/humaniseKey";
import { parseJsonish } from "../../../ui/research/parseJsonish";

describe("parseJsonish", () => {
  it.each([
    [' {"a":1} ', { a: 1 }],
    ["[1,2]", [1, 2]],
    ["{broken", "{broken"],
    ["  plain  ", "  plain  "],
    [7, 7],
    [null, null],
  ])("%j gives %j", (input, output) => expect(parseJsonish(input)).toEqual(output));
});

describe("normaliseCitations", () => {
  const one = (item: unknown) => normaliseCitations({ cited_documents: [item] });

  it.each([
    ["62019CJ0311", "62019CJ0311"],
    ["62019cj0311", "62019CJ0311"],
    ["See 62019CJ0311, para. 4", "62019CJ0311"],
    ["32011L0083 and 62019CJ0311", "32011L0083"],
    ["6201CJ0311", ""],
    ["62019CJ0311x", ""],
    ["a62019CJ0311", ""],
    ["62019CJ031", "62019CJ031"],
    ["62019CJ03", ""],
    ["_62019CJ0311", ""],
    ["(62019CJ0311)", "62019CJ0311"],
  ])("the text %j gives the CELEX number %j", (text, celex) => {
    expect(one(text)).toEqual([{ id: `${text}-0`, label: text, url: "", celex }]);
  });

  it("reads an object and the same object as JSON text alike", () => {
    const object = { celex: "62017cj0300", title: " Commission v Council ", url: " https://x " };
    const expected = [
      {
        id: "62017cj0300-0",
        label: "Commission v Council",
        url: "https://x",
        celex: "62017CJ0300",
      },
    ];
    expect(one(object)).toEqual(expected);
    expect(one(JSON.stringify(object))).toEqual(expected);
  });

  it.each([
    [{ CELEX: "62017CJ0300" }, "62017CJ0300", "62017CJ0300-0"],
    [{ celex: 0, CELEX: "62017CJ0300" }, "62017CJ0300", "62017CJ0300-0"],
    [{ document: "Doc", reference: "Ref" }, "Doc", "Doc-0"],
    [{ reference: 12 }, "12", "12-0"],
  ])("labels the object %j as %j with the id %j", (object, label, id) => {
    expect(one(object)[0]).toMatchObject({ label, id });
  });

  it("skips unusable items while their positions still count, across both lists", () => {
    const record = {
      cited_documents: [{ url: "https://x" }, 5, "   ", "A"],
      classifications: { cited_documents: ["B", { title: "C" }] },
    };
    expect(normaliseCitations(record).map((reference) => reference.id)).toEqual([
      "A-3",
      "B-4",
      "C-5",
    ]);
  });

  it.each([null, undefined, 5, "text", { cited_documents: "no list" }, { classifications: [] }])(
    "gives nothing for %j",
    (record) => expect(normaliseCitations(record)).toEqual([]),
  );
});

describe("normaliseCategories", () => {
  it.each([
    ["not set", null, []],
    ["zero", 0, []],
    ["a text that looks like JSON", '{"a":1}', [{ category: "Category", value: '{"a":1}' }]],
    ["a number", 12, [{ category: "Category", value: "12" }]],
    [
      "an object with a text, cited documents and an empty member",
      { subject: "  Goods  ", cited_documents: ["x"], empty: "" },
      [{ category: "subject", value: "Goods" }],
    ],
    [
      "an object of lists, objects, numbers and nulls",
      { list: ["a", "", 0, "b"], object: { a: 1 }, none: null, no: false, n: 0 },
      [
        { category: "list", value: "a | b" },
        { category: "object", value: '{"a":1}' },
        { category: "no", value: "false" },
        { category: "n", value: "0" },
      ],
    ],
    [
      "a list with key and values, and a plain 0",
      [{ key: "subject", values: ["Competition", "State aid", ""] }, 0],
      [
        { category: "subject", value: "Competition | State aid" },
        { category: "Category", value: "" },
      ],
    ],
    [
      "a list of JSON texts and plain texts",
      ['{"category":"Court","value":" CJ "}', "  loose  "],
      [
        { category: "Court", value: "CJ" },
        { category: "Category", value: "loose" },
      ],
    ],
    [
      "list objects: value tried before values and label, empty counts as found",
      [
        { category: "a", value: "", label: "L" },
        { category: "b", values: null, label: "L" },
        { category: "c", value: { x: 1 } },
        { nothing: true },
      ],
      [
        { category: "a", value: "" },
        { category: "b", value: "L" },
        { category: "c", value: '{"x":1}' },
      ],
    ],
  ])("%s", (_, input, entries) => expect(normaliseCategories(input)).toEqual(entries));
});

describe("buildExtraFields", () => {
  it("leaves out the keys shown elsewhere and blank members, keeps the rest in order", () => {
    const record = {
      celex: "X",
      ecli: "E",
      date: "D",
      url: "U",
      operative_part: "O",
      judgment_text: "J",
      title: "T",
      summary: "S",
      decision: "De",
      cited_documents: [],
      blank: "   ",
      none: null,
      court: "Court of Justice",
      zero: 0,
    };
    expect(buildExtraFields(record)).toEqual([
      { key: "court", label: "Court", kind: "text", text: "Court of Justice" },
      { key: "zero", label: "Zero", kind: "text", text: "0" },
    ]);
  });

  it.each([
    ["an empty list", [], { kind: "categoryList", items: [] }],
    [
      "a list of category items",
      [
        { category: " President ", value: "K. L." },
        { category: null, value: 0 },
      ],
      { kind: "categoryList", items: [{ category: "President", value: "K. L." }] },
    ],
    [
      "one category item",
      { category: "a", value: 2 },
      { kind: "categoryList", items: [{ category: "a", value: "2" }] },
    ],
    ["texts and numbers", ["a", 1, true], { kind: "simpleList", items: ["a", "1", "true"] }],
    [
      "objects and texts",
      [{ a: 1 }, "b"],
      { kind: "json", text: '[\n  {\n    "a": 1\n  },\n  "b"\n]' },
    ],
    ["a boolean", false, { kind: "text", text: "false" }],
    [
      "an object with other members",
      { subject: "x" },
      { kind: "json", text: '{\n  "subject": "x"\n}' },
    ],
  ])("draws %s", (_, value, field) => {
    expect(buildExtraFields({ classifications: value })).toEqual([
      { key: "classifications", label: "Classifications", ...field },
    ]);
  });

  it.each([null, undefined, "text", 5])("gives nothing for %j", (record) =>
    expect(buildExtraFields(record as never)).toEqual([]),
  );
});

describe("humaniseKey", () => {
  it.each([
    ["operative_part", "Operative Part"],
    ["procedureType", "Procedure Type"],
    ["a--b__c-_d", "A B C D"],
    ["ECLI", "ECLI"],
    ["  spaced \t out ", "Spaced Out"],
    ["2nd_level", "2nd Level"],
    ["élan_vital", "éLan Vital"],
    ["", ""],
    [null, ""],
    [42, "42"],
  ])("%j gives %j", (key, heading) => expect(humaniseKey(key)).toBe(heading));
});
