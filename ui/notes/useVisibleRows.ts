// Which rows of a long scrolling list to draw: those in its view and a few either side, and the
// row that holds the focus wherever it is (taking it out would move the focus and the selection
// out of the list). Spacers stand for the rows not drawn, so the list's scroll height and scroll
// position stay those of the whole list. Every row has the same height and the same gap
// before it (a margin, which the spacers get too); the pitch (row plus gap) is measured from two
// drawn rows, again whenever the list or the first drawn row changes size.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import { useLatest } from "../common/useLatest";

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

function rangeAt(top: number, height: number, count: number, pitch: number): Range {
  const firstInView = Math.floor(top / pitch);
  return {
    first: Math.max(0, Math.min(count, firstInView - rowsAround)),
    end: Math.min(count, firstInView + Math.ceil(height / pitch) + 1 + rowsAround),
  };
}

// Before the first layout, or without one (as in a DOM emulation), the guess.
const viewHeight = (list: HTMLElement | null, heightGuess: () => number) =>
  list?.clientHeight || heightGuess();

/** The scroll position that puts `row` in the middle of the view. */
const topCentring = (row: number, height: number, { pitch, gap }: Metrics) =>
  Math.max(0, row * pitch - (height - pitch + gap) / 2);

/** The first two drawn rows next to each other. */
function adjacentRows(list: HTMLElement | null, rowSelector: string): [Element, Element] | null {
  for (const row of list?.querySelectorAll(`:scope > ${rowSelector}`) ?? []) {
    const next = row.nextElementSibling;
    if (next?.matches(rowSelector)) return [row, next];
  }
  return null;
}

/** In fractions of a pixel, which a zoom or a text size can give: whole ones would drift. */
function measured(rows: [Element, Element] | null): Metrics | null {
  if (rows === null) return null;
  const [a, b] = rows.map((row) => row.getBoundingClientRect());
  const pitch = b.top - a.top;
  return pitch > 0 ? { pitch, gap: pitch - a.height } : null;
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
 * wherever it is, or -1; `startRow` is the row in the middle of the view at the first drawing
 * (when it is not in the view at the top), or -1. `heightGuess` is the list's height until it is
 * laid out: when it is right, the first layout finds the rows drawn that it needs, and the list is
 * not drawn twice. A scroll draws the rows it brings into view before its frame is painted.
 */
export function useVisibleRows(
  list: RefObject<HTMLElement | null>,
  rowSelector: string,
  count: number,
  kept: number,
  startRow: number,
  heightGuess: () => number,
): VisibleRows {
  const [metrics, setMetrics] = useState(firstGuess);
  const { pitch } = metrics;
  // The start row, when the view at the top would not show it whole.
  const [start] = useState(() => {
    const height = heightGuess();
    const shown = startRow < 0 || (startRow + 1) * firstGuess.pitch <= height;
    return {
      row: shown ? -1 : startRow,
      top: shown ? 0 : topCentring(startRow, height, firstGuess),
    };
  });
  const [range, setRange] = useState<Range>(() =>
    rangeAt(start.top, heightGuess(), count, firstGuess.pitch),
  );

  const update = useCallback(() => {
    const element = list.current;
    const next = rangeAt(element?.scrollTop ?? 0, viewHeight(element, heightGuess), count, pitch);
    setRange((shown) => (shown.first === next.first && shown.end === next.end ? shown : next));
  }, [list, count, pitch, heightGuess]);

  // The start row is put in view before the first frame; the rows are then those of its place.
  useLayoutEffect(() => {
    const element = list.current;
    if (element && start.row >= 0)
      element.scrollTop = topCentring(start.row, viewHeight(element, heightGuess), firstGuess);
  }, [list, start, heightGuess]);

  // The count or the pitch changed: drawn before the frame, so the list never shows a gap.
  useLayoutEffect(update, [update]);

  const remeasure = useCallback(() => {
    const found = measured(adjacentRows(list.current, rowSelector));
    if (found !== null)
      setMetrics((known) =>
        known.pitch === found.pitch && known.gap === found.gap ? known : found,
      );
  }, [list, rowSelector]);

  // A zoom, a face or a text size changes the rows' height, a resize the list's: the list and its
  // first drawn row are watched, and a change is drawn before its frame.
  const resized = useLatest(() =>
    flushSync(() => {
      remeasure();
      update();
    }),
  );
  const sizes = useRef<ResizeObserver | null>(null);
  const sizedRow = useRef<Element | null>(null);
  useEffect(() => {
    const element = list.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => resized.current());
    observer.observe(element);
    if (sizedRow.current) observer.observe(sizedRow.current);
    sizes.current = observer;
    return () => {
      observer.disconnect();
      sizes.current = null;
    };
  }, [list, resized]);
  useLayoutEffect(() => {
    const row = adjacentRows(list.current, rowSelector)?.[0] ?? null;
    if (row === sizedRow.current) return;
    if (sizedRow.current) sizes.current?.unobserve(sizedRow.current);
    if (row) sizes.current?.observe(row);
    sizedRow.current = row;
    remeasure();
  });

  const first = Math.min(range.first, count);
  const end = Math.min(range.end, count);
  const drawn = Array.from({ length: end - first }, (_, offset) => first + offset);
  if (kept >= 0 && kept < count && (kept < first || kept >= end))
    drawn.splice(kept < first ? 0 : drawn.length, 0, kept);
  return {
    items: listItems(drawn, count, metrics),
    // React would draw a scroll's rows in a task of its own, after the frame had shown the list
    // scrolled without them.
    onScroll: () => flushSync(update),
  };
}
