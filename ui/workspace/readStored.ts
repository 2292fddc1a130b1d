// Turns the stored value the shell hands back into a usable workspace.
import {
  copyDefaultBuiltinLabels,
  defaultEditorFontSize,
  defaultWorkspace,
  isEditorFontSize,
  workspaceVersion,
  type WorkspaceState,
} from "./record";
import { newestFirst } from "./uploadOrder";

export interface StoredReading {
  workspace: WorkspaceState;
  /** Only the empty object of a first start is written back at once. */
  saveAtOnce: boolean;
}

type StoredObject = Record<string, unknown>;

function isObject(value: unknown): value is StoredObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function arrayOrEmpty(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

function reset(stored: unknown): StoredReading {
  const workspace = defaultWorkspace();
  if (isObject(stored) && isEditorFontSize(stored.editorFontSize)) {
    workspace.editorFontSize = stored.editorFontSize;
  }
  const saveAtOnce = isObject(stored) && Object.keys(stored).length === 0;
  return { workspace, saveAtOnce };
}

/** Other keys, array elements included, are taken as stored; the uploads newest first. */
function repair(stored: StoredObject): WorkspaceState {
  const builtinLabels = stored.builtinLabels;
  const repaired: StoredObject = {
    ...stored,
    version: workspaceVersion,
    uploads: newestFirst(arrayOrEmpty(stored.uploads)),
    customLabels: arrayOrEmpty(stored.customLabels),
    builtinLabels:
      Array.isArray(builtinLabels) && builtinLabels.length > 0
        ? builtinLabels
        : copyDefaultBuiltinLabels(),
    editorFontSize: isEditorFontSize(stored.editorFontSize)
      ? stored.editorFontSize
      : defaultEditorFontSize,
  };
  if (!(Array.isArray(stored.notes) && stored.notes.length > 0)) {
    repaired.notes = [];
    repaired.activeNoteId = null;
  }
  return repaired as WorkspaceState;
}

export function readStoredWorkspace(stored: unknown): StoredReading {
  if (!isObject(stored)) return reset(stored);
  const version = Number(stored.version);
  if (!Number.isFinite(version) || version < workspaceVersion) return reset(stored);
  return { workspace: repair(stored), saveAtOnce: false };
}
