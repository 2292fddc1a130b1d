// Creating, changing and deleting labels in the workspace. Label spans in notes are never touched.
import { isRecord } from "../common/isRecord";
import { effectiveLabels } from "../workspace/derived";
import { copyDefaultBuiltinLabels, type Label, type WorkspaceState } from "../workspace/record";
import { accentColor } from "./colors";
import { parseDialogKey } from "./labelRecords";

export interface LabelFields {
  name: string;
  color: string;
}

/** The dialog's fields as stored: both trimmed, the accent for an empty colour; null for a blank name. */
export function readLabelFields(nameField: string, colorField: string): LabelFields | null {
  const name = nameField.trim();
  if (name === "") return null;
  return { name, color: colorField.trim() || accentColor };
}

const storedList = (value: unknown): Label[] => (Array.isArray(value) ? value : []);
const storedBuiltins = (value: unknown): Label[] =>
  Array.isArray(value) ? value : copyDefaultBuiltinLabels();
const hasId = (id: string) => (entry: unknown) => isRecord<Label>(entry) && entry.id === id;

/**
 * The label under edit (a dialog key) gets the fields, every entry of its id; without a key a new
 * custom label with `newId` is appended. Other keys of each label are kept.
 */
export function withLabelSaved(
  workspace: WorkspaceState,
  editedLabelKey: string | null,
  fields: LabelFields,
  newId: string,
): WorkspaceState {
  const customLabels = storedList(workspace.customLabels);
  const builtinLabels = storedBuiltins(workspace.builtinLabels);
  const edit = (labels: readonly Label[], id: string) =>
    labels.map((entry) => (hasId(id)(entry) ? { ...entry, ...fields } : entry));
  if (editedLabelKey === null) {
    return {
      ...workspace,
      customLabels: [...customLabels, { id: newId, ...fields }],
      builtinLabels,
    };
  }
  const target = parseDialogKey(editedLabelKey);
  if (!target) return workspace;
  return target.kind === "custom"
    ? { ...workspace, customLabels: edit(customLabels, target.id), builtinLabels }
    : {
        ...workspace,
        customLabels,
        builtinLabels: edit(effectiveLabels(workspace.builtinLabels), target.id),
      };
}

/** Removes every label of the dialog key's kind and id; an emptied built-in list means the defaults. */
export function withLabelDeleted(workspace: WorkspaceState, key: string): WorkspaceState {
  const target = parseDialogKey(key);
  if (!target) return workspace;
  const others = (labels: readonly Label[]) => labels.filter((entry) => !hasId(target.id)(entry));
  return target.kind === "custom"
    ? { ...workspace, customLabels: others(storedList(workspace.customLabels)) }
    : { ...workspace, builtinLabels: others(effectiveLabels(workspace.builtinLabels)) };
}
