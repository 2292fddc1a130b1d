// A text of any length in one paragraph, drawn piece by piece as the reader nears its end, so
// that a long text never lays out all at once.
import { useEffect, useMemo, useRef, useState } from "react";
import { textPieces } from "./textPieces";

// How far beyond the visible part of the scrolling box the next pieces are drawn.
const drawAhead = "1500px";

/** The nearest ancestor that scrolls vertically; null for the window. */
function scrollingBox(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const overflow = getComputedStyle(parent).overflowY;
    if (overflow === "auto" || overflow === "scroll") return parent;
  }
  return null;
}

const pieceStyle = { display: "block" } as const;

export function LongText({ text, className }: { text: string; className: string }) {
  const pieces = useMemo(() => textPieces(text), [text]);
  // How many pieces of which text are drawn; a new text starts again from its first piece.
  const [progress, setProgress] = useState({ pieces, drawn: 1 });
  const drawn = progress.pieces === pieces ? progress.drawn : 1;
  const end = useRef<HTMLSpanElement>(null);

  // Each time the end comes near the view, one more piece is drawn; the observer is made anew
  // after each, so a piece that leaves the end near the view is followed by another frame later.
  useEffect(() => {
    const element = end.current;
    if (!element || drawn >= pieces.length) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting))
          setProgress((shown) => ({
            pieces,
            drawn: Math.min(pieces.length, (shown.pieces === pieces ? shown.drawn : 1) + 1),
          }));
      },
      { root: scrollingBox(element), rootMargin: `${drawAhead} 0px` },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [drawn, pieces]);

  if (pieces.length === 1) return <p className={className}>{text}</p>;
  return (
    <p className={className}>
      {pieces.slice(0, drawn).map((piece, index) => (
        <span key={index} style={pieceStyle}>
          {piece}
        </span>
      ))}
      <span ref={end} style={pieceStyle} />
    </p>
  );
}
