import type { ReactNode } from "react";
import { columnHeight } from "../common/columnHeight";

/** Takes all remaining width and may shrink to nothing; holds the save notice at its top. */
export function CentreColumn({ children }: { children?: ReactNode }) {
  return (
    <div
      className="flex min-h-0 min-w-0 flex-1 flex-row border-r border-[var(--tv-border)] bg-white relative"
      style={columnHeight}
    >
      {children}
    </div>
  );
}
