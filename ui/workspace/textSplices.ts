// Long texts made as another text with one stretch replaced (a note body while it is typed), so
// that a save finds the stretch that changed from what the texts were made of, without reading
// the texts themselves: the engine copies a text joined from others whole when it reads it.

/** The text `whole` with its units [start, end) replaced by `middle`. */
export interface TextSplice {
  whole: string;
  start: number;
  end: number;
  middle: string;
}

const keptSplices = 64;
const made: { text: string; splice: TextSplice }[] = [];

/** Notes how `text` was made; `whole` itself is noted as its own splice. */
export function noteTextSplice(text: string, splice: TextSplice): void {
  if (made.length > 0 && made[0].splice.whole !== splice.whole) made.length = 0;
  made.unshift({ text, splice });
  if (made.length > keptSplices) made.pop();
}

const placeOf = (text: string) =>
  made.findIndex((entry) => entry.text.length === text.length && entry.text === text);

/** How `text` was made, when it was noted. */
export function spliceOf(text: string): TextSplice | undefined {
  return made[placeOf(text)]?.splice;
}

/**
 * Forgets the texts noted before `text`: a save that holds it is what the next one builds on.
 * Each kept text may hold a whole copy of a long body.
 */
export function forgetSplicesBefore(text: string): void {
  const at = placeOf(text);
  if (at >= 0) made.length = at + 1;
}

/** The change from `before` to `after` as [start, end, text] of `before`, when both were noted. */
export function knownTextChange(before: string, after: string): [number, number, string] | null {
  const from = spliceOf(before);
  const to = spliceOf(after);
  if (!from || !to || from.whole !== to.whole) return null;
  // The whole text itself replaces nothing.
  const stretches = [from, to].filter((splice) => splice.end > splice.start || splice.middle);
  if (stretches.length === 0) return [0, 0, ""];
  const start = Math.min(...stretches.map((splice) => splice.start));
  const end = Math.max(...stretches.map((splice) => splice.end));
  const { whole } = to;
  const text = stretches.includes(to)
    ? whole.slice(start, to.start) + to.middle + whole.slice(to.end, end)
    : whole.slice(start, end);
  return [start, end + from.middle.length - (from.end - from.start), text];
}
