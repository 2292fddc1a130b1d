// The "Export Word" menu under its button in the note header.
import type { ExportFormat } from "./formats";

const itemClasses =
  "block w-full rounded px-2 py-1 text-left text-[11px] text-[#222] hover:bg-[#f3f4f7]";

export interface ExportMenuProps {
  /** Called with the chosen format; the caller closes the menu. */
  onChoose(format: ExportFormat): void;
}

export function ExportMenu({ onChoose }: ExportMenuProps) {
  return (
    <div className="absolute right-0 top-full z-50 mt-1 min-w-[130px] rounded-md border border-[var(--tv-border)] bg-white p-1 shadow-lg">
      <button type="button" className={itemClasses} onClick={() => onChoose("doc")}>
        Export .doc
      </button>
      <button type="button" className={itemClasses} onClick={() => onChoose("docx")}>
        Export .docx
      </button>
    </div>
  );
}
