import { describe, expect, test } from "vitest";
import { errorText } from "../../../ui/common/errorText";
import { escapeHtml } from "../../../ui/common/escapeHtml";

describe("escapeHtml", () => {
  test.each([
    ["a & b", "a &amp; b"],
    ["<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"],
    ['say "hi"', "say &quot;hi&quot;"],
    ["it's", "it's"],
    ["&lt;", "&amp;lt;"],
  ])("%j", (text, escaped) => expect(escapeHtml(text)).toBe(escaped));
});

describe("errorText", () => {
  test.each([
    ["the shell's plain text", "forbidden path: /etc/x", "forbidden path: /etc/x"],
    ["an error's message", new Error("HTTP 503"), "HTTP 503"],
    ["a message of a plain object", { message: "busy" }, "busy"],
    ["an error without a message", new Error(""), "Error"],
    ["nothing", undefined, "Failed."],
    ["null", null, "Failed."],
    ["an empty text", "", "Failed."],
  ])("%s", (_, error, shown) => expect(errorText(error, "Failed.")).toBe(shown));
});
