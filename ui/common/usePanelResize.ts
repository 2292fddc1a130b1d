// The width a resize handle sets: a press on the handle starts a drag in which every mouse move
// in the window gives the width for the pointer's position, until a button is released anywhere.
import { useCallback, useEffect, useState, type MouseEvent as ReactMouseEvent } from "react";
import { useLatest } from "./useLatest";

export interface PanelResize {
  width: number;
  resizing: boolean;
  startResize(event: ReactMouseEvent): void;
}

/** `widthAt` maps the pointer's horizontal position to a width; each move uses the latest one. */
export function usePanelResize(
  initialWidth: number,
  widthAt: (pointerX: number) => number,
): PanelResize {
  const [width, setWidth] = useState(initialWidth);
  const [resizing, setResizing] = useState(false);
  const latestWidthAt = useLatest(widthAt);

  const startResize = useCallback((event: ReactMouseEvent) => {
    event.preventDefault();
    setResizing(true);
  }, []);

  useEffect(() => {
    if (!resizing) return;
    const onMouseMove = (event: MouseEvent) => setWidth(latestWidthAt.current(event.clientX));
    const onMouseUp = () => setResizing(false);
    window.addEventListener("mousemove", onMouseMove);
    window.addEventListener("mouseup", onMouseUp);
    return () => {
      window.removeEventListener("mousemove", onMouseMove);
      window.removeEventListener("mouseup", onMouseUp);
    };
  }, [resizing, latestWidthAt]);

  return { width, resizing, startResize };
}
