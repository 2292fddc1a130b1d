// Puts a parent's children into a wanted order with as few moves as it takes. Each moved child
// leaves the document and comes back, so the web view styles and lays out its whole subtree again:
// the children already in order among themselves (the longest such run) stay where they are.

/** The indices of a longest strictly increasing run of `values`, in order. */
function longestIncreasing(values: readonly number[]): number[] {
  // tails[k]: the index of the smallest value ending a run of length k + 1.
  const tails: number[] = [];
  const previous: number[] = [];
  values.forEach((value, index) => {
    let low = 0;
    let high = tails.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (values[tails[middle]] < value) low = middle + 1;
      else high = middle;
    }
    previous[index] = low > 0 ? tails[low - 1] : -1;
    tails[low] = index;
  });
  const run: number[] = [];
  for (let at = tails.at(-1) ?? -1; at >= 0; at = previous[at]) run.push(at);
  return run.reverse();
}

/**
 * The children of `wanted` that keep their place: a longest run already in order among those at
 * `settled`, which holds the child at `pinned` (when not -1) so that it never leaves the document.
 */
function keptChildren(
  positions: readonly number[],
  settled: number[],
  pinned: number,
): Set<number> {
  const longestOf = (part: number[]) =>
    longestIncreasing(part.map((index) => positions[index])).map((at) => part[at]);
  if (pinned < 0) return new Set(longestOf(settled));
  const pin = positions[pinned];
  return new Set([
    ...longestOf(settled.filter((index) => index < pinned && positions[index] < pin)),
    pinned,
    ...longestOf(settled.filter((index) => index > pinned && positions[index] > pin)),
  ]);
}

/**
 * Orders the children of `parent`, all of which are in `wanted`, as `wanted` lists them, moving
 * only those out of order. The children in `added` came in during this task, before the web view
 * styled them, so moving them costs nothing: they are placed round the others. The child that
 * holds the focus stays in place: one that left the document would lose it.
 */
export function putInOrder(
  parent: Element,
  wanted: readonly Element[],
  added: ReadonlySet<Element>,
): void {
  const now = new Map<Element, number>();
  Array.from(parent.children, (child, position) => now.set(child, position));
  const positions = wanted.map((child) => now.get(child) ?? -1);
  if (positions.every((position, index) => position === index)) return;
  const settled = wanted.flatMap((child, index) => (added.has(child) ? [] : [index]));
  const focused = document.activeElement;
  const pinned = wanted.findIndex((child) => child.contains(focused));
  const kept = keptChildren(positions, settled, pinned);
  for (let index = wanted.length - 1; index >= 0; index -= 1)
    if (!kept.has(index)) parent.insertBefore(wanted[index], wanted[index + 1] ?? null);
}
