import type { MouseEvent as ReactMouseEvent } from "react";
import { hexToRgba, tintAlpha } from "./colors";
import { labelKey, nameOf } from "./labelRecords";
import type { LabelsView } from "./useLabels";

const keepEditorSelection = (event: ReactMouseEvent) => event.preventDefault();

const Tick = () => <span className="mr-1 text-[#2d5ed6]">✓</span>;

/** The label popover's contents: every label in force to change the span to, and removal. */
export function LabelForm({ labels }: { labels: LabelsView }) {
  const { activeLabelKey } = labels;
  return (
    <>
      <div className="px-2 pb-1 text-[11px] font-semibold text-[#333]">Change label</div>
      <div className="mb-1 grid grid-cols-2 gap-1">
        {labels.effectiveBuiltinLabels.map((label, index) => (
          <button
            key={`builtin-${index}`}
            type="button"
            onMouseDown={keepEditorSelection}
            onClick={() => labels.changeSpanLabel(label.id)}
            className="rounded-md border border-[var(--tv-border)] px-2 py-1 text-left text-[11px] font-medium"
            style={{
              background: hexToRgba(label.color, tintAlpha.builtinPopoverButton),
              color: label.color,
            }}
          >
            {activeLabelKey === labelKey("builtin", label.id) && <Tick />}
            {nameOf(label)}
          </button>
        ))}
        {labels.customLabels.map((label, index) => (
          <button
            key={`custom-${index}`}
            type="button"
            onMouseDown={keepEditorSelection}
            onClick={() => labels.changeSpanLabel(null, label)}
            className="col-span-2 min-w-0 rounded-md border border-[var(--tv-border)] px-2 py-1 text-left text-[11px] font-medium hover:opacity-90"
            style={{
              background: hexToRgba(label.color, tintAlpha.customPopoverButton),
              color: label.color,
            }}
          >
            <span className="block truncate">
              {activeLabelKey === labelKey("custom", label.id) && <Tick />}
              {nameOf(label)}
            </span>
          </button>
        ))}
      </div>
      <button
        type="button"
        onMouseDown={keepEditorSelection}
        onClick={labels.removeSpanLabel}
        className="w-full rounded-md border border-rose-200 px-2 py-1 text-left text-[11px] font-medium text-rose-700 hover:bg-rose-50"
      >
        Delete label (keep text)
      </button>
    </>
  );
}
