import { describe, expect, test } from "vitest";
import { dedentPastedText, linkAddress, pastedTextHtml } from "../../../ui/notes/text";

describe("dedentPastedText", () => {
  test.each([
    ["the common indent of four lines", "  one\n    two\n\n  four", "one\n  two\n\nfour"],
    ["a TAB counts as one space", "\tone\n\t\ttwo", "one\n two"],
    ["Windows and old Mac line ends", "  a\r\n  b\r  c", "a\nb\nc"],
    ["trailing spaces and no-break spaces", "one  \ntwo\u00a0 \u00a0", "one\ntwo"],
    ["blank-only text stays as it was", "  \n\t\n ", "  \n \n "],
    ["empty text", "", ""],
    ["a blank line shorter than the indent", "    a\n \n    b", "a\n\nb"],
    ["no-break spaces do not count as indent", "\u00a0 a\n  b", "\u00a0 a\n  b"],
  ])("%s", (_, pasted, cleaned) => expect(dedentPastedText(pasted)).toBe(cleaned));

  test("missing text is empty", () => expect(dedentPastedText(undefined)).toBe(""));
});

test("pasted text becomes escaped markup with a br per line break", () => {
  expect(pastedTextHtml('a<b>\n"c" & d')).toBe("a&lt;b&gt;<br/>&quot;c&quot; &amp; d");
});

describe("linkAddress", () => {
  test.each([
    ["example.org", "https://example.org"],
    ["  https://example.org/a  ", "https://example.org/a"],
    ["HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"],
    ["HTTPS://example.org", "HTTPS://example.org"],
    ["ftp://files.example.org", "https://ftp://files.example.org"],
    ["javascript:alert(1)", "https://javascript:alert(1)"],
    ["   ", ""],
  ])("%j", (typed, stored) => expect(linkAddress(typed)).toBe(stored));
});
