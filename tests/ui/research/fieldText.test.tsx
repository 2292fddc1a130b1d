import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { fieldPlainText, fieldText } from "../../../ui/research/caseRecord";
import { normaliseCategories } from "../../../ui/research/categories";
import { normaliseCitations } from "../../../ui/research/citations";
import { EurLexView } from "../../../ui/research/EurLexView";
import { PreviewPopup } from "../../../ui/research/PreviewPopup";
import { RechtspraakView } from "../../../ui/research/RechtspraakView";
import type { PopupView } from "../../../ui/research/useResearch";

const nested = { point: 1, said: ["a"] };
const indented = JSON.stringify(nested, null, 2);

describe("record fields as text", () => {
  it.each([
    ["plain text", " as typed ", " as typed ", " as typed "],
    ["a number", 12, "12", "12"],
    ["a boolean", true, "true", "true"],
    ["an object", nested, indented, ""],
    ["a list", [1, { a: 2 }], JSON.stringify([1, { a: 2 }], null, 2), ""],
    ["null", null, "", ""],
    ["the empty text", "", "", ""],
  ])("%s (%j) is shown as %j and names %j", (_, value, shown, named) => {
    expect(fieldText({ operative_part: value }, "operative_part")).toBe(shown);
    expect(fieldPlainText({ url: value }, "url")).toBe(named);
  });

  it("citations and categories with object members never read [object Object]", () => {
    const citations = normaliseCitations({
      cited_documents: [{ title: { en: "Title" }, celex: "62019CJ0311", url: { href: "x" } }],
    });
    expect(citations).toEqual([
      { id: "62019CJ0311-0", label: '{"en":"Title"}', url: "", celex: "62019CJ0311" },
    ]);
    expect(normaliseCitations({ cited_documents: [{ celex: { id: 1 } }] })).toEqual([]);
    expect(normaliseCategories([{ category: { code: "A" }, values: [{ b: 1 }, "c"] }])).toEqual([
      { category: '{"code":"A"}', value: '{"b":1} | c' },
    ]);
  });
});

describe("a case record with object fields in the panel and the popup", () => {
  const record = {
    celex: "62019CJ0311",
    ecli: { number: "ECLI:EU:C:2020:1" },
    date: ["2020", "01"],
    title: { en: "A v B" },
    operative_part: nested,
    judgment_text: nested,
    summary: nested,
    url: { href: "https://example.org" },
    cited_documents: [],
  };

  afterEach(cleanup);
  const shownText = (view: React.ReactElement) => render(view).container.textContent ?? "";

  it.each([
    [
      "EUR-Lex",
      <EurLexView
        caseRecord={record}
        fullTextOpen
        toggleFullText={vi.fn()}
        lookupCase={vi.fn()}
        openExternal={vi.fn()}
      />,
    ],
    ["Rechtspraak", <RechtspraakView caseRecord={record} />],
  ])("the %s view shows the fields as JSON", (_, view) => {
    const text = shownText(view);
    expect(text).not.toContain("[object Object]");
    expect(text).toContain('"number": "ECLI:EU:C:2020:1"');
    expect(text).toContain('"point": 1');
  });

  it("the popup shows them as JSON too", () => {
    const popup: PopupView = {
      popupOpen: true,
      popupLoading: false,
      popupError: "",
      popupRecord: record,
      popupSource: "rechtspraak",
      popupFullTextOpen: true,
      previewCase: vi.fn(),
      closePreview: vi.fn(),
      togglePopupFullText: vi.fn(),
    };
    const text = shownText(<PreviewPopup popup={popup} />);
    expect(text).not.toContain("[object Object]");
    expect(text).toContain('"en": "A v B"');
    expect(text).toContain('"point": 1');
  });

  it("an object address opens nothing: the EUR-Lex page of the CELEX number instead", () => {
    const openExternal = vi.fn();
    const view = render(
      <EurLexView
        caseRecord={record}
        fullTextOpen={false}
        toggleFullText={vi.fn()}
        lookupCase={vi.fn()}
        openExternal={openExternal}
      />,
    );
    view.getByText("Open source").click();
    expect(openExternal).toHaveBeenCalledWith(expect.stringContaining("CELEX:62019CJ0311"));
  });
});
