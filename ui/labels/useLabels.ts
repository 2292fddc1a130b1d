// The labels as the root composes them: the toolbar's presses, the label dialog, and the label
// popover's changes to the span it is open on.
import { useCallback, useMemo } from "react";
import { runEditingCommand } from "../notes/selection";
import type { EditorApi } from "../notes/useNoteEditor";
import type { PopoverView } from "../notes/usePopover";
import type { Label } from "../workspace/record";
import type { WorkspaceView } from "../workspace/useWorkspace";
import { wrapSelection } from "./applyLabel";
import { builtinLabelMarkup, customLabelMarkup } from "./labelMarkup";
import { customLabelsOf, type LabelKind } from "./labelRecords";
import {
  createToolbarCustomSpan,
  isApplicableCustomLabel,
  labelIdentity,
  replaceSpanByText,
  setBuiltinLabel,
  setCustomLabel,
  type LabelsInForce,
} from "./labelSpans";
import { useLabelDialog, type LabelDialogView } from "./useLabelDialog";
import { useStableRecord } from "../common/useStableRecord";

/** What the labels use of the editor. */
export type LabelEditor = Pick<EditorApi, "saveNoteBody" | "currentSelection">;

export interface LabelsView extends LabelsInForce {
  effectiveBuiltinLabels: readonly Label[];
  activeLabelKey: string | null;
  /** A toolbar press: applies the label to a selection, else opens it for editing. */
  pressLabel(label: Label, kind: LabelKind): void;
  openNewLabelDialog(): void;
  dialog: LabelDialogView;
  onLabelSpanClick(span: HTMLElement, clientX: number, clientY: number): void;
  /** The name a span's tooltip shows. */
  labelName(span: HTMLElement): string | undefined;
  changeSpanLabel(builtinId: string | null, customLabel?: Label): void;
  removeSpanLabel(): void;
}

const insertMarkup = (html: string) => runEditingCommand("insertHTML", html);

const selectedRange = (editor: LabelEditor) => {
  const current = editor.currentSelection();
  return current && !current.range.collapsed ? current : null;
};

export function useLabels(
  workspaceView: WorkspaceView,
  editor: LabelEditor,
  popover: PopoverView,
): LabelsView {
  const { workspace, effectiveBuiltinLabels, builtinLabelById } = workspaceView;
  const storedCustomLabels = workspace?.customLabels;
  const customLabels = useMemo(() => customLabelsOf(storedCustomLabels), [storedCustomLabels]);
  const inForce = useStableRecord({ builtinLabelById, customLabels });
  const { openPopover, closePopover, popoverAnchor, activeLabelKey, setActiveLabelKey } = popover;
  const { dialog, openNewLabelDialog, openEditLabelDialog } = useLabelDialog(
    workspaceView.updateWorkspace,
    activeLabelKey,
    setActiveLabelKey,
  );
  const { saveNoteBody } = editor;

  const applyBuiltinLabel = useCallback(
    (id: string) => {
      const label = builtinLabelById.get(id);
      const current = selectedRange(editor);
      if (!label || !current) return;
      const span = document.createElement("span");
      setBuiltinLabel(span, id, builtinLabelById);
      wrapSelection(current, span, () => insertMarkup(builtinLabelMarkup(label, current.text)));
      saveNoteBody();
    },
    [builtinLabelById, editor, saveNoteBody],
  );

  const applyCustomLabel = useCallback(
    (label: Label) => {
      const current = selectedRange(editor);
      if (!isApplicableCustomLabel(label) || !current) return;
      const span = createToolbarCustomSpan(label);
      wrapSelection(current, span, () => insertMarkup(customLabelMarkup(label, current.text)));
      saveNoteBody();
    },
    [editor, saveNoteBody],
  );

  const pressLabel = useCallback(
    (label: Label, kind: LabelKind) => {
      if (!selectedRange(editor)) return openEditLabelDialog(label, kind);
      if (kind === "builtin") applyBuiltinLabel(label.id);
      else applyCustomLabel(label);
    },
    [editor, openEditLabelDialog, applyBuiltinLabel, applyCustomLabel],
  );

  const onLabelSpanClick = useCallback(
    (span: HTMLElement, clientX: number, clientY: number) =>
      openPopover("label", span, clientX, clientY, labelIdentity(span, inForce)?.key ?? null),
    [openPopover, inForce],
  );

  const labelName = useCallback(
    (span: HTMLElement) => labelIdentity(span, inForce)?.name,
    [inForce],
  );

  const changeSpanLabel = useCallback(
    (builtinId: string | null, customLabel?: Label) => {
      const anchor = popoverAnchor.current;
      if (!anchor) return;
      if (customLabel) setCustomLabel(anchor, customLabel);
      else if (builtinId !== null) setBuiltinLabel(anchor, builtinId, builtinLabelById);
      closePopover();
      saveNoteBody();
    },
    [popoverAnchor, builtinLabelById, closePopover, saveNoteBody],
  );

  const removeSpanLabel = useCallback(() => {
    const anchor = popoverAnchor.current;
    if (!anchor) return;
    replaceSpanByText(anchor);
    closePopover();
    saveNoteBody();
  }, [popoverAnchor, closePopover, saveNoteBody]);

  return useStableRecord({
    builtinLabelById,
    customLabels,
    effectiveBuiltinLabels,
    activeLabelKey,
    pressLabel,
    openNewLabelDialog,
    dialog,
    onLabelSpanClick,
    labelName,
    changeSpanLabel,
    removeSpanLabel,
  });
}
