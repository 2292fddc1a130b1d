import { PanelRightClose, PanelRightOpen } from "lucide-react";
import type { MouseEvent } from "react";

interface SidePdfButtonProps {
  selectionIsPdf: boolean;
  sidePdfShown: boolean;
  onShow(): void;
  onHide(): void;
}

const showClasses =
  "inline-flex items-center gap-1 rounded px-2 py-1 text-[11px] font-medium text-[#4a7af5] hover:bg-[#eaeae8]";
const hideClasses =
  "inline-flex items-center gap-1 rounded px-2 py-1 text-[11px] font-medium text-[#6b6b6b] hover:bg-[#eaeae8]";

// The press keeps the editor's focus and selection.
const keepEditorFocus = (event: MouseEvent) => event.preventDefault();

/** The note toolbar's side-PDF button: "PDF" while a PDF is selected and hidden, a hide icon while shown. */
export function SidePdfButton({
  selectionIsPdf,
  sidePdfShown,
  onShow,
  onHide,
}: SidePdfButtonProps) {
  if (!sidePdfShown && !selectionIsPdf) return null;
  return (
    <button
      type="button"
      title={sidePdfShown ? "Hide side PDF" : "Show imported PDF beside note"}
      className={sidePdfShown ? hideClasses : showClasses}
      onMouseDown={keepEditorFocus}
      onClick={sidePdfShown ? onHide : onShow}
    >
      {sidePdfShown ? (
        <PanelRightClose className="h-3.5 w-3.5" />
      ) : (
        <>
          <PanelRightOpen className="h-3.5 w-3.5" />
          PDF
        </>
      )}
    </button>
  );
}
