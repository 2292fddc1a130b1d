// What changed from one saved state to the next, as the shell applies it to the state it holds:
// members and elements set or deleted, a long text's changed stretch, an array rebuilt from its
// kept elements. Records are never changed in place, so an unchanged part is the same object and
// costs nothing to compare.
import { isHighSurrogate, isLowSurrogate, unitAt } from "../common/surrogates";
import { isPlainObject, isWritten } from "./jsonParts";
import { createPacer, type Pacer } from "../common/pacer";
import { forgetSplicesBefore, knownTextChange, spliceOf } from "./textSplices";

export type StatePath = (string | number)[];

export type StateChange =
  | ["set", StatePath, unknown]
  | ["delete", StatePath]
  | ["text", StatePath, number, number, string]
  | ["array", StatePath, (number | [unknown])[]];

export interface ChangeOptions {
  /** Texts shorter than this are sent whole. */
  textChangeFrom?: number;
  /**
   * The base is a state as the shell answered it: none of its texts was noted as made, and each
   * is read without joining anything.
   */
  baseAnswered?: boolean;
  pacer?: Pacer;
}

const compareChars = 1 << 16;

export async function stateChanges(
  base: unknown,
  next: unknown,
  {
    textChangeFrom = compareChars,
    baseAnswered = false,
    pacer = createPacer(),
  }: ChangeOptions = {},
): Promise<StateChange[]> {
  const changes: StateChange[] = [];
  const slice = (text: string, at: number, end: number) => text.slice(at, end);

  async function compare(before: unknown, after: unknown, path: StatePath): Promise<void> {
    if (before === after) return;
    if (isPlainObject(before) && isPlainObject(after)) return compareObjects(before, after, path);
    if (Array.isArray(before) && Array.isArray(after)) return compareArrays(before, after, path);
    if (
      typeof before === "string" &&
      typeof after === "string" &&
      Math.min(before.length, after.length) >= textChangeFrom
    ) {
      return compareTexts(before, after, path);
    }
    changes.push(["set", path, after]);
  }

  async function compareObjects(
    before: Record<string, unknown>,
    after: Record<string, unknown>,
    path: StatePath,
  ) {
    const has = (record: Record<string, unknown>, key: string) =>
      Object.hasOwn(record, key) && isWritten(record[key]);
    for (const key of Object.keys(before)) {
      if (has(before, key) && !has(after, key)) changes.push(["delete", [...path, key]]);
    }
    for (const key of Object.keys(after)) {
      if (!has(after, key)) continue;
      if (has(before, key)) await compare(before[key], after[key], [...path, key]);
      else changes.push(["set", [...path, key], after[key]]);
    }
  }

  async function compareArrays(before: unknown[], after: unknown[], path: StatePath) {
    const element = (value: unknown) => (isWritten(value) ? value : null);
    if (before.length === after.length) {
      for (let at = 0; at < after.length; ++at) {
        if (before[at] !== after[at])
          await compare(element(before[at]), element(after[at]), [...path, at]);
      }
      return;
    }
    // Elements added, removed or moved: the kept ones are named by their old place.
    const places = new Map<unknown, number>();
    before.forEach((value, at) => {
      if (typeof value === "object" && value !== null && !places.has(value)) places.set(value, at);
    });
    let kept = 0;
    const items = after.map((value): number | [unknown] => {
      const at = places.get(value);
      if (at === undefined) return [element(value)];
      places.delete(value);
      ++kept;
      return at;
    });
    changes.push(kept > 0 ? ["array", path, items] : ["set", path, after]);
  }

  // A text answered at load is no noted text, and reading it whole against one in one turn takes
  // too long: it is compared in stretches with the whole text `after` was made from.
  async function changeFromAnswered(
    before: string,
    after: string,
  ): Promise<[number, number, string] | null> {
    const made = spliceOf(after);
    if (!made || made.whole.length !== before.length) return null;
    const shared = await sharedLength(before, made.whole, before.length, slice);
    return shared === before.length ? [made.start, made.end, made.middle] : null;
  }

  async function compareTexts(before: string, after: string, path: StatePath) {
    const known = baseAnswered
      ? await changeFromAnswered(before, after)
      : knownTextChange(before, after);
    if (known) {
      changes.push(["text", path, ...known]);
      forgetSplicesBefore(after);
      return;
    }
    const longest = Math.min(before.length, after.length);
    let prefix = await sharedLength(before, after, longest, slice);
    if (prefix > 0 && isHighSurrogate(unitAt(before, prefix - 1))) --prefix;
    const fromEnd = (text: string, at: number, end: number) =>
      text.slice(text.length - end, text.length - at);
    let suffix = await sharedLength(before, after, longest - prefix, fromEnd);
    if (suffix > 0 && isLowSurrogate(unitAt(before, before.length - suffix))) --suffix;
    changes.push([
      "text",
      path,
      prefix,
      before.length - suffix,
      after.slice(prefix, after.length - suffix),
    ]);
  }

  // How many units the two texts share, up to `longest`, read by `stretch` in stretches that
  // narrow down around the first difference.
  async function sharedLength(
    a: string,
    b: string,
    longest: number,
    stretch: (text: string, at: number, end: number) => string,
  ): Promise<number> {
    let at = 0;
    let step = compareChars;
    while (at < longest) {
      const end = Math.min(at + step, longest);
      if (stretch(a, at, end) === stretch(b, at, end)) {
        at = end;
      } else if (end - at === 1) {
        return at;
      } else {
        step = Math.ceil((end - at) / 2);
      }
      if (pacer.due()) await pacer.pause();
    }
    return at;
  }

  await compare(base, next, []);
  return changes;
}
