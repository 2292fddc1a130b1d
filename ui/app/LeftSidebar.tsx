import type { ReactNode } from "react";
import { columnHeight } from "../common/columnHeight";

/** The sidebar: the product heading, a window drag region, above the sections given as children. */
export function LeftSidebar({ children }: { children?: ReactNode }) {
  return (
    <aside
      className="tessivar-left-panel flex w-[200px] shrink-0 flex-col border-r border-[var(--tv-border)] bg-[var(--tv-sidebar)]"
      style={columnHeight}
    >
      <div
        data-shell-drag-region="true"
        className="flex items-center border-b-2 border-[#c4c4c0] bg-[#fafaf9] px-[18px] py-3.5"
      >
        <span className="text-[15px] font-semibold tracking-tight">TessiVar Orvel</span>
      </div>
      {children}
    </aside>
  );
}
