import type { ReactNode } from "react";
import { columnHeight } from "../common/columnHeight";

/** Takes all remaining width and may shrink to nothing. */
export function CentreColumn({ children }: { children?: ReactNode }) {
  return (
    <div
      className="flex min-h-0 min-w-0 flex-1 flex-row border-r border-[var(--tv-border)] bg-white"
      style={columnHeight}
    >
      {children}
    </div>
  );
}
