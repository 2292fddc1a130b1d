// Long texts made as another with one stretch replaced (a note body while it is typed). Two texts
// made from the same joined text give the stretch that changed between them without reading
// either: the engine copies a text joined from others whole when it reads it.

/** A text joined whole once; the texts made from it name it by this record. */
export interface JoinedText {
  readonly text: string;
}

/** `joined` with its units [start, end) replaced by `middle`. */
export interface TextSplice {
  joined: JoinedText;
  start: number;
  end: number;
  middle: string;
}

/** A text and how it was made. */
export interface MadeText {
  text: string;
  splice: TextSplice;
}

/** The text `joined` itself, as a splice that replaces nothing. */
export const wholeText = (joined: JoinedText): MadeText => ({
  text: joined.text,
  splice: { joined, start: 0, end: 0, middle: "" },
});

/**
 * The change from the text `from` made to the one `to` made, as [start, end, text] of the first;
 * null when they were made from different joined texts.
 */
export function textChange(from: TextSplice, to: TextSplice): [number, number, string] | null {
  if (from === to) return [0, 0, ""];
  if (from.joined !== to.joined) return null;
  const stretches = [from, to].filter((splice) => splice.end > splice.start || splice.middle);
  if (stretches.length === 0) return [0, 0, ""];
  const start = Math.min(...stretches.map((splice) => splice.start));
  const end = Math.max(...stretches.map((splice) => splice.end));
  const whole = to.joined.text;
  const text = stretches.includes(to)
    ? whole.slice(start, to.start) + to.middle + whole.slice(to.end, end)
    : whole.slice(start, end);
  return [start, end + from.middle.length - (from.end - from.start), text];
}
