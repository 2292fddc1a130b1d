// What changed from one saved state to the next, as the shell applies it to the state it holds:
// members and elements set or deleted, a long text's changed stretch, an array rebuilt from its
// kept elements. Each change that builds on the held state carries what it assumes of it (a
// text's length and a hash of the stretch it replaces, an array's length, the id of a record
// changed by its place), so that the shell refuses it where its copy differs. Records are never
// changed in place, so an unchanged part is the same object and costs nothing to compare; a long
// text whose making the caller names is never read whole.
import { isHighSurrogate, isLowSurrogate, unitAt } from "../common/surrogates";
import { isPlainObject, isWritten } from "./jsonParts";
import { createPacer, type Pacer } from "../common/pacer";
import { textChange, type TextSplice } from "./textSplices";

export type StatePath = (string | number)[];

export type StateChange =
  | ["set", StatePath, unknown]
  | ["delete", StatePath]
  /** Units [start, end) become the text; the base's length and stretchHash of the units replaced. */
  | ["text", StatePath, number, number, string, number, number]
  /** Rebuilt from the base's elements by place, or [value]; the base's length. */
  | ["array", StatePath, (number | [unknown])[], number]
  /** Changes nothing: the base holds the value there. */
  | ["same", StatePath, unknown];

/** How the long texts at one path of the base and of the next state were made, where known. */
export interface MadeAt {
  before?: TextSplice;
  after?: TextSplice;
}

export interface ChangeOptions {
  /** Texts shorter than this are sent whole. */
  textChangeFrom?: number;
  /** How the long texts at `path` were made; a text it does not name is compared as it is. */
  madeAt?: (path: StatePath) => MadeAt | undefined;
  /**
   * The base is a state as the shell answered it: none of its texts was made, and each is read
   * without joining anything.
   */
  baseAnswered?: boolean;
  pacer?: Pacer;
}

const compareChars = 1 << 16;

/** FNV-1a (32 bits) over the UTF-16 units [start, end) of the text, each taken as one value. */
export async function stretchHash(
  text: string,
  start: number,
  end: number,
  pacer: Pacer = createPacer(),
): Promise<number> {
  let hash = 0x811c9dc5;
  for (let at = start; at < end; ++at) {
    hash = Math.imul(hash ^ text.charCodeAt(at), 0x01000193);
    if ((at & 0xffff) === 0xffff && pacer.due()) await pacer.pause();
  }
  return hash >>> 0;
}

export async function stateChanges(
  base: unknown,
  next: unknown,
  {
    textChangeFrom = compareChars,
    madeAt = () => undefined,
    baseAnswered = false,
    pacer = createPacer(),
  }: ChangeOptions = {},
): Promise<StateChange[]> {
  const changes: StateChange[] = [];
  const slice = (text: string, at: number, end: number) => text.slice(at, end);

  async function compare(before: unknown, after: unknown, path: StatePath): Promise<void> {
    // Two long texts are not compared with ===: that reads both whole when they differ.
    if (
      typeof before === "string" &&
      typeof after === "string" &&
      Math.min(before.length, after.length) >= textChangeFrom
    ) {
      return compareTexts(before, after, path);
    }
    if (before === after) return;
    if (isPlainObject(before) && isPlainObject(after)) return compareObjects(before, after, path);
    if (Array.isArray(before) && Array.isArray(after)) return compareArrays(before, after, path);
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
        if (before[at] === after[at]) continue;
        // A record changed by its place is the one the page's base holds there.
        const held = before[at];
        const marked = changes.length;
        if (isPlainObject(held) && typeof held.id === "string" && isPlainObject(after[at]))
          changes.push(["same", [...path, at, "id"], held.id]);
        await compare(element(held), element(after[at]), [...path, at]);
        // A mark with no change after it says nothing.
        if (changes.length === marked + 1 && changes[marked][0] === "same") changes.pop();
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
    changes.push(kept > 0 ? ["array", path, items, before.length] : ["set", path, after]);
  }

  // A text answered at load was not made, and reading it whole against one in one turn takes
  // too long: it is compared in stretches with the joined text `after` was made from.
  async function changeFromAnswered(
    before: string,
    after: TextSplice,
  ): Promise<[number, number, string] | null> {
    const { text } = after.joined;
    if (text.length !== before.length) return null;
    const shared = await sharedLength(before, text, before.length, slice);
    return shared === before.length ? [after.start, after.end, after.middle] : null;
  }

  async function knownChange(before: string, path: StatePath) {
    const made = madeAt(path);
    if (!made?.after) return null;
    if (baseAnswered) return changeFromAnswered(before, made.after);
    return made.before ? textChange(made.before, made.after) : null;
  }

  async function compareTexts(before: string, after: string, path: StatePath) {
    const known = await knownChange(before, path);
    if (known) {
      const [start, end, text] = known;
      if (start !== end || text) await pushText(path, before, start, end, text);
      return;
    }
    if (before === after) return;
    const longest = Math.min(before.length, after.length);
    let prefix = await sharedLength(before, after, longest, slice);
    if (prefix > 0 && isHighSurrogate(unitAt(before, prefix - 1))) --prefix;
    const fromEnd = (text: string, at: number, end: number) =>
      text.slice(text.length - end, text.length - at);
    let suffix = await sharedLength(before, after, longest - prefix, fromEnd);
    if (suffix > 0 && isLowSurrogate(unitAt(before, before.length - suffix))) --suffix;
    await pushText(
      path,
      before,
      prefix,
      before.length - suffix,
      after.slice(prefix, after.length - suffix),
    );
  }

  async function pushText(
    path: StatePath,
    before: string,
    start: number,
    end: number,
    middle: string,
  ) {
    const hash = await stretchHash(before, start, end, pacer);
    changes.push(["text", path, start, end, middle, before.length, hash]);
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
