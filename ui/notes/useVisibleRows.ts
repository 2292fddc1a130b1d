// Which rows of a long scrolling list to draw: those in its view and a few either side, and the
// row that holds the focus wherever it is (taking it out would move the focus and the selection
// out of the list). Spacers stand for the rows not drawn, so the list's scroll height and scroll
// position stay those of the whole list. Every row has the same height and the same gap
// before it (a margin, which the spacers get too); the pitch (row plus gap) is measured from two
// drawn rows.
import { useCallback, useEffect, useLayoutEffect, useState, type RefObject } from "react";

/** A row to draw, or a spacer of that height in place of the rows from `first`. */
export type ListItem = { row: number } | { first: number; height: number };

export interface VisibleRows {
  items: ListItem[];
  onScroll(): void;
}

const rowsAround = 12;
interface Metrics {
  /** From one row's top to the next one's. */
  pitch: number;
  /** Between one row's bottom and the next one's top. */
  gap: number;
}

// Until two rows are drawn: the notes list's entries as the theme draws them.
const firstGuess: Metrics = { pitch: 53, gap: 2 };

interface Range {
  first: number;
  end: number;
}

function rangeInView(
  list: HTMLElement | null,
  count: number,
  pitch: number,
  heightGuess: () => number,
): Range {
  const top = list?.scrollTop ?? 0;
  // Before the first layout, or without one (as in a DOM emulation), the guess.
  const height = list?.clientHeight || heightGuess();
  const firstInView = Math.floor(top / pitch);
  return {
    first: Math.max(0, Math.min(count, firstInView - rowsAround)),
    end: Math.min(count, firstInView + Math.ceil(height / pitch) + 1 + rowsAround),
  };
}

function measured(list: HTMLElement | null, rowSelector: string): Metrics | null {
  const [a, b] = list?.querySelectorAll(`:scope > ${rowSelector}`) ?? [];
  if (!(a instanceof HTMLElement && b instanceof HTMLElement)) return null;
  const pitch = b.offsetTop - a.offsetTop;
  return pitch > 0 ? { pitch, gap: pitch - a.offsetHeight } : null;
}

/**
 * The drawn rows in order, a spacer wherever rows are left out. A spacer has the gap before it
 * as a row has, unless it comes first, and the row after it has its own: so each spacer is one
 * gap shorter than the rows it stands for.
 */
function listItems(drawn: readonly number[], count: number, { pitch, gap }: Metrics): ListItem[] {
  const items: ListItem[] = [];
  let next = 0;
  for (const row of [...drawn, count]) {
    if (row > next) items.push({ first: next, height: (row - next) * pitch - gap });
    if (row < count) items.push({ row });
    next = row + 1;
  }
  return items;
}

/**
 * `rowSelector` tells the rows from the spacers among the list's children; `kept` is a row drawn
 * wherever it is, or -1. `heightGuess` is the list's height until it is laid out: when it is right,
 * the first layout finds the rows drawn that it needs, and the list is not drawn twice.
 */
export function useVisibleRows(
  list: RefObject<HTMLElement | null>,
  rowSelector: string,
  count: number,
  kept: number,
  heightGuess: () => number,
): VisibleRows {
  const [metrics, setMetrics] = useState(firstGuess);
  const { pitch } = metrics;
  const [range, setRange] = useState<Range>(() =>
    rangeInView(null, count, firstGuess.pitch, heightGuess),
  );

  const update = useCallback(() => {
    const next = rangeInView(list.current, count, pitch, heightGuess);
    setRange((shown) => (shown.first === next.first && shown.end === next.end ? shown : next));
  }, [list, count, pitch, heightGuess]);

  // The count or the pitch changed: drawn before the frame, so the list never shows a gap.
  useLayoutEffect(update, [update]);

  const twoRowsDrawn = range.end - range.first >= 2;
  useLayoutEffect(() => {
    const found = measured(list.current, rowSelector);
    if (found !== null)
      setMetrics((known) =>
        known.pitch === found.pitch && known.gap === found.gap ? known : found,
      );
  }, [list, rowSelector, twoRowsDrawn]);

  useEffect(() => {
    const element = list.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(update);
    observer.observe(element);
    return () => observer.disconnect();
  }, [list, update]);

  const first = Math.min(range.first, count);
  const end = Math.min(range.end, count);
  const drawn = Array.from({ length: end - first }, (_, offset) => first + offset);
  if (kept >= 0 && kept < count && (kept < first || kept >= end))
    drawn.splice(kept < first ? 0 : drawn.length, 0, kept);
  return {
    items: listItems(drawn, count, metrics),
    onScroll: update,
  };
}
