import { PanelRightClose } from "lucide-react";
import type { MouseEvent as ReactMouseEvent, ReactNode } from "react";
import { mergeClasses } from "../common/mergeClasses";
import type { ResearchPanelView } from "./useResearchPanel";

interface ResearchPanelProps {
  panel: ResearchPanelView;
  width: number;
  resizing: boolean;
  onResizeStart(event: ReactMouseEvent): void;
  children?: ReactNode;
}

/**
 * The resize handle and the panel; its header is a window drag region except for the hide button.
 * Positioned like the centre column before it, so that column's overflow never covers the handle.
 */
export function ResearchPanel({
  panel,
  width,
  resizing,
  onResizeStart,
  children,
}: ResearchPanelProps) {
  return (
    <div className="flex shrink-0 relative">
      <div
        aria-hidden="true"
        onMouseDown={onResizeStart}
        className={mergeClasses(
          "w-1 cursor-col-resize",
          !resizing && "bg-transparent",
          "transition-colors hover:bg-[rgba(74,122,245,0.2)]",
          resizing && "bg-[rgba(74,122,245,0.35)]",
        )}
      />
      <aside
        className="tessivar-right-panel flex shrink-0 flex-col bg-[var(--tv-panel)]"
        style={{ width }}
      >
        <div
          data-shell-drag-region="true"
          className="flex items-center justify-between border-b-2 border-[#c4c4c0] bg-[#fafaf9] px-3.5 py-2.5"
        >
          <div className="text-[12px] font-semibold uppercase tracking-[0.08em] text-[#555]">
            Research panel
          </div>
          <button
            type="button"
            data-shell-drag-region="false"
            onClick={panel.hideResearchPanel}
            className="rounded-md border border-[var(--tv-border)] bg-white p-1 text-[#6b6b6b] hover:bg-[#eaeae8]"
            title="Hide panel (Cmd+Shift+E / Ctrl+E)"
            aria-label="Hide research panel"
          >
            <PanelRightClose className="h-3.5 w-3.5" />
          </button>
        </div>
        {children}
      </aside>
    </div>
  );
}
