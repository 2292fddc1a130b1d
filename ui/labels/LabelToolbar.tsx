import { Plus } from "lucide-react";
import type { MouseEvent as ReactMouseEvent } from "react";
import { mergeClasses } from "../common/mergeClasses";
import type { Label } from "../workspace/record";
import { hexToRgba, tintAlpha } from "./colors";
import { labelKey, nameOf, type LabelKind } from "./labelRecords";
import type { LabelsView } from "./useLabels";

const keepEditorSelection = (event: ReactMouseEvent) => event.preventDefault();

function LabelButton({
  label,
  kind,
  labels,
}: {
  label: Label;
  kind: LabelKind;
  labels: LabelsView;
}) {
  const active = labels.activeLabelKey === labelKey(kind, label.id);
  const name = nameOf(label);
  return (
    <button
      type="button"
      onMouseDown={keepEditorSelection}
      onClick={() => labels.pressLabel(label, kind)}
      title={kind === "custom" ? name : undefined}
      className={mergeClasses(
        "rounded px-2.5 py-1 text-[11px] font-semibold inline-flex items-center gap-1",
        active && "ring-1 ring-[#2d5ed6]",
      )}
      style={{ background: hexToRgba(label.color, tintAlpha.toolbarButton), color: label.color }}
    >
      {active && <span className="text-[#2d5ed6]">✓</span>}
      {name}
    </button>
  );
}

/** The note toolbar's label buttons, built-in then custom, and "+ Label". */
export function LabelToolbar({ labels }: { labels: LabelsView }) {
  return (
    <>
      {labels.effectiveBuiltinLabels.map((label, index) => (
        <LabelButton key={`builtin-${index}`} label={label} kind="builtin" labels={labels} />
      ))}
      {labels.customLabels.map((label, index) => (
        <LabelButton key={`custom-${index}`} label={label} kind="custom" labels={labels} />
      ))}
      <button
        type="button"
        onMouseDown={keepEditorSelection}
        onClick={labels.openNewLabelDialog}
        title="Create a new label with your own color"
        className="inline-flex items-center gap-0.5 rounded px-2 py-1 text-[11px] font-medium text-[#4a7af5] hover:bg-[#eaeae8]"
      >
        <Plus className="h-3 w-3" />
        Label
      </button>
    </>
  );
}
