// The label dialog's state: which label it edits, its two fields, and saving or deleting.
import { useCallback, useState } from "react";
import { makeId } from "../workspace/ids";
import type { Label } from "../workspace/record";
import type { WorkspaceView } from "../workspace/useWorkspace";
import { accentColor } from "./colors";
import { readLabelFields, withLabelDeleted, withLabelSaved } from "./labelEdits";
import { dialogKey, labelKey, nameOf, parseDialogKey, type LabelKind } from "./labelRecords";
import { useStableRecord } from "../common/useStableRecord";

export interface LabelDialogView {
  labelDialogOpen: boolean;
  /** The dialog key of the label under edit, or null for a new label. */
  editedLabelKey: string | null;
  labelNameField: string;
  labelColorField: string;
  setLabelNameField(text: string): void;
  setLabelColorField(text: string): void;
  saveLabel(): void;
  deleteLabel(key: string): void;
  closeLabelDialog(): void;
}

export interface LabelDialogControl {
  dialog: LabelDialogView;
  openNewLabelDialog(): void;
  openEditLabelDialog(label: Label, kind: LabelKind): void;
}

/** `activeLabelKey` is cleared when its label is deleted. */
export function useLabelDialog(
  updateWorkspace: WorkspaceView["updateWorkspace"],
  activeLabelKey: string | null,
  setActiveLabelKey: (key: string | null) => void,
): LabelDialogControl {
  const [labelDialogOpen, setLabelDialogOpen] = useState(false);
  const [editedLabelKey, setEditedLabelKey] = useState<string | null>(null);
  const [labelNameField, setLabelNameField] = useState("");
  const [labelColorField, setLabelColorField] = useState(accentColor);

  const closeLabelDialog = useCallback(() => {
    setEditedLabelKey(null);
    setLabelDialogOpen(false);
  }, []);

  const openNewLabelDialog = useCallback(() => {
    setEditedLabelKey(null);
    setLabelNameField("");
    setLabelColorField(accentColor);
    setLabelDialogOpen(true);
  }, []);

  const openEditLabelDialog = useCallback((label: Label, kind: LabelKind) => {
    setEditedLabelKey(dialogKey(kind, label.id));
    setLabelNameField(nameOf(label));
    setLabelColorField(typeof label.color === "string" && label.color ? label.color : accentColor);
    setLabelDialogOpen(true);
  }, []);

  const saveLabel = useCallback(() => {
    const fields = readLabelFields(labelNameField, labelColorField);
    if (!fields) return;
    const newId = editedLabelKey === null ? makeId("lbl") : "";
    updateWorkspace((latest) => withLabelSaved(latest, editedLabelKey, fields, newId));
    closeLabelDialog();
  }, [labelNameField, labelColorField, editedLabelKey, updateWorkspace, closeLabelDialog]);

  const deleteLabel = useCallback(
    (key: string) => {
      const target = parseDialogKey(key);
      if (!target) return;
      updateWorkspace((latest) => withLabelDeleted(latest, key));
      if (activeLabelKey === labelKey(target.kind, target.id)) setActiveLabelKey(null);
      if (editedLabelKey === key) closeLabelDialog();
    },
    [updateWorkspace, activeLabelKey, setActiveLabelKey, editedLabelKey, closeLabelDialog],
  );

  const dialog = useStableRecord({
    labelDialogOpen,
    editedLabelKey,
    labelNameField,
    labelColorField,
    setLabelNameField,
    setLabelColorField,
    saveLabel,
    deleteLabel,
    closeLabelDialog,
  });
  return { dialog, openNewLabelDialog, openEditLabelDialog };
}
