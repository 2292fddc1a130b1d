import { ChevronDown } from "lucide-react";
import { mergeClasses } from "../common/mergeClasses";
import { LongText } from "./LongText";

interface FullTextToggleProps {
  open: boolean;
  onToggle(): void;
  text: string;
  textClassName: string;
}

/** "Full judgment text": a button that shows or hides the text under it. */
export function FullTextToggle({ open, onToggle, text, textClassName }: FullTextToggleProps) {
  return (
    <div className="border-t border-[var(--tv-border)] pt-3">
      <button
        type="button"
        onClick={onToggle}
        className="flex w-full items-center justify-between rounded-lg border border-[var(--tv-border)] bg-white px-3 py-2 text-left text-[12px] hover:bg-[#eaeae8]"
      >
        <span>Full judgment text</span>
        <ChevronDown className={mergeClasses("h-4 w-4 transition", open && "rotate-180")} />
      </button>
      {open && <LongText className={textClassName} text={text || "—"} />}
    </div>
  );
}
