// The JSON text of a value, exactly as JSON.stringify writes it, as UTF-8 parts made in short
// turns: no one step stringifies or encodes more than a part's worth, however large the value.
import { isHighSurrogate, unitAt } from "../common/surrogates";
import { createPacer, type Pacer } from "../common/pacer";

const partChars = 1 << 17;

export async function* jsonParts(
  value: unknown,
  pacer: Pacer = createPacer(),
): AsyncGenerator<Uint8Array> {
  const encoder = new TextEncoder();
  let text = "";
  for (const fragment of fragments(converted(value, ""), new Set())) {
    text += fragment;
    if (text.length >= partChars) {
      yield encoder.encode(text);
      text = "";
    }
    // Many small values take long to write too: a turn ends between any two fragments.
    if (pacer.due()) await pacer.pause();
  }
  yield encoder.encode(text);
}

/** A value JSON.stringify writes; undefined, functions and symbols it leaves out. */
export function isWritten(value: unknown): boolean {
  return value !== undefined && typeof value !== "function" && typeof value !== "symbol";
}

/** An object JSON.stringify writes member by member, with no toJSON of its own. */
export function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== "object" || Array.isArray(value)) return false;
  const prototype = Object.getPrototypeOf(value);
  return (
    (prototype === Object.prototype || prototype === null) &&
    typeof (value as { toJSON?: unknown }).toJSON !== "function"
  );
}

// What JSON.stringify writes in place of a value with a toJSON method.
function converted(value: unknown, key: string): unknown {
  const toJSON = (value as { toJSON?: unknown } | null)?.toJSON;
  return typeof value === "object" && typeof toJSON === "function"
    ? (toJSON as (key: string) => unknown).call(value, key)
    : value;
}

function* fragments(value: unknown, open: Set<object>): Generator<string> {
  if (typeof value === "string") {
    yield* textFragments(value);
  } else if (Array.isArray(value) || isPlainObject(value)) {
    if (open.has(value)) throw new TypeError("JSON.stringify cannot serialize cyclic structures.");
    open.add(value);
    if (Array.isArray(value)) {
      yield "[";
      for (let at = 0; at < value.length; ++at) {
        if (at > 0) yield ",";
        const item = converted(value[at], String(at));
        if (isWritten(item)) yield* fragments(item, open);
        else yield "null";
      }
      yield "]";
    } else {
      let separator = "{";
      for (const key of Object.keys(value)) {
        const member = converted(value[key], key);
        if (!isWritten(member)) continue;
        yield separator + JSON.stringify(key) + ":";
        separator = ",";
        yield* fragments(member, open);
      }
      yield separator === "{" ? "{}" : "}";
    }
    open.delete(value);
  } else {
    // Numbers, booleans, null and objects of their own kind, written as JSON.stringify does.
    yield JSON.stringify(value) ?? "null";
  }
}

// A long text in slices that never part a surrogate pair, so each slice escapes as the whole does.
function* textFragments(text: string): Generator<string> {
  if (text.length <= partChars) {
    yield JSON.stringify(text);
    return;
  }
  yield '"';
  for (let at = 0; at < text.length; ) {
    let end = Math.min(at + partChars, text.length);
    if (end < text.length && isHighSurrogate(unitAt(text, end - 1))) --end;
    yield JSON.stringify(text.slice(at, end)).slice(1, -1);
    at = end;
  }
  yield '"';
}
