// The state of the body in one editor, owned by the editor's hook: what the serialiser knows of
// the editor's children, and the body still entering the editor.
import type { Loading } from "./bodyLoad";
import type { BodyWatch } from "./serialise";

export interface EditorBody {
  /** What the serialiser knows of one editor's children; null before its first read. */
  watch: BodyWatch | null;
  /** The nodes of the body still to enter `editor`, in order after its children. */
  tail: { editor: HTMLElement; nodes: () => readonly Node[] } | null;
  /** The body entering its editor; null once all of it is in. */
  loading: Loading | null;
}

export const createEditorBody = (): EditorBody => ({ watch: null, tail: null, loading: null });
