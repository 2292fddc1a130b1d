// Closing rules of a floating menu: a mouse press outside it, Escape, and optionally a resize.
import { useEffect } from "react";
import { useLatest } from "../common/useLatest";

export interface DismissRules {
  /** True for a press that counts as inside the menu. */
  isInside(target: Node): boolean;
  onDismiss(): void;
  closeOnResize?: boolean;
}

/** The listeners exist only while `open`. */
export function useDismiss(open: boolean, rules: DismissRules): void {
  const latest = useLatest(rules);
  const closeOnResize = rules.closeOnResize ?? false;

  useEffect(() => {
    if (!open) return;
    const onMouseDown = (event: MouseEvent) => {
      if (event.target instanceof Node && latest.current.isInside(event.target)) return;
      latest.current.onDismiss();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") latest.current.onDismiss();
    };
    const onResize = () => latest.current.onDismiss();
    document.addEventListener("mousedown", onMouseDown, true);
    document.addEventListener("keydown", onKeyDown);
    if (closeOnResize) window.addEventListener("resize", onResize);
    return () => {
      document.removeEventListener("mousedown", onMouseDown, true);
      document.removeEventListener("keydown", onKeyDown);
      window.removeEventListener("resize", onResize);
    };
  }, [open, closeOnResize, latest]);
}
