// The persisted workspace: one JSON object that the shell stores whole.

export interface Notebook {
  id: string;
  name: string;
}

export interface Note {
  id: string;
  notebookId: string;
  title: string;
  bodyHtml: string;
  createdAt: string;
  updatedAt: string;
}

export interface Upload {
  id: string;
  name: string;
  path: string;
  uploadedAt: string;
}

export interface Label {
  id: string;
  name: string;
  color: string;
}

export interface WorkspaceState {
  version: number;
  notebooks: Notebook[];
  notes: Note[];
  activeNotebookId: string;
  activeNoteId: string | null;
  uploads: Upload[];
  customLabels: Label[];
  builtinLabels: Label[];
  editorFontSize: number;
  /** Keys this version does not know travel along untouched with every save. */
  [otherKey: string]: unknown;
}

export const workspaceVersion = 3;
export const defaultEditorFontSize = 16;
export const minEditorFontSize = 10;
export const maxEditorFontSize = 28;

export const defaultNotebook: Readonly<Notebook> = { id: "nb-default", name: "General" };

export const defaultBuiltinLabels: readonly Readonly<Label>[] = [
  { id: "rule", name: "Rule", color: "#1e6b1e" },
  { id: "fact", name: "Fact", color: "#1a5098" },
  { id: "hypothesis", name: "Hypothesis", color: "#b45309" },
];

export function copyDefaultBuiltinLabels(): Label[] {
  return defaultBuiltinLabels.map((label) => ({ ...label }));
}

export function defaultWorkspace(): WorkspaceState {
  return {
    version: workspaceVersion,
    notebooks: [{ ...defaultNotebook }],
    notes: [],
    activeNotebookId: defaultNotebook.id,
    activeNoteId: null,
    uploads: [],
    customLabels: [],
    builtinLabels: copyDefaultBuiltinLabels(),
    editorFontSize: defaultEditorFontSize,
  };
}

export function isEditorFontSize(value: unknown): value is number {
  return typeof value === "number" && value >= minEditorFontSize && value <= maxEditorFontSize;
}
