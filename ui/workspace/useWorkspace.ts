// The one current workspace: its load, its update operation and the values derived from it.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { onCloseRequested } from "../shell/core";
import { currentNoteFinder, effectiveLabels, labelsById } from "./derived";
import { flushWhenPageHides } from "./flushOnHide";
import { answeredWorkspace, loadWorkspace, sendWorkspace } from "./persistence";
import type { Label, Note, WorkspaceState } from "./record";
import { closeQuestion } from "./saveMessages";
import { createWorkspaceSaver } from "./saver";

export type WorkspaceChange = WorkspaceState | ((latest: WorkspaceState) => WorkspaceState);

export interface WorkspaceView {
  /** Null until the load has finished. */
  workspace: WorkspaceState | null;
  updateWorkspace(change: WorkspaceChange): void;
  currentNote: Note | undefined;
  effectiveBuiltinLabels: readonly Label[];
  builtinLabelById: Map<string, Label>;
  /** Why the newest change is not on disk after a failed save; undefined while saves succeed. */
  saveFailure: string | undefined;
}

export function useWorkspace(): WorkspaceView {
  // When the shell has answered before the first render, that render shows the workspace.
  const [answered] = useState(answeredWorkspace);
  const [workspace, setWorkspace] = useState<WorkspaceState | null>(answered?.workspace ?? null);
  const latest = useRef<WorkspaceState | null>(answered?.workspace ?? null);
  const [saver] = useState(() => createWorkspaceSaver(sendWorkspace));
  const loadStarted = useRef(false);

  useEffect(() => {
    if (loadStarted.current) return;
    loadStarted.current = true;
    // The shell waits, for a bounded time, for this promise before it closes the window, and
    // asks whether to close anyway when it rejects.
    onCloseRequested(() =>
      saver.flush().catch((reason: string) => Promise.reject(closeQuestion(reason))),
    );
    void loadWorkspace(saver).then((loaded) => {
      if (latest.current !== null) return;
      latest.current = loaded;
      setWorkspace(loaded);
    });
  }, [saver]);

  useEffect(() => flushWhenPageHides(() => void saver.flush().catch(() => undefined)), [saver]);
  const saveFailure = useSyncExternalStore(saver.subscribe, saver.failure);

  const updateWorkspace = useCallback(
    (change: WorkspaceChange) => {
      const previous = latest.current;
      if (previous === null) return;
      const next = typeof change === "function" ? change(previous) : change;
      latest.current = next;
      setWorkspace(next);
      saver.schedule(next);
    },
    [saver],
  );

  const builtinLabels = workspace?.builtinLabels;
  // It carries where it found the note from one change to the next, so a keystroke does not
  // search the notes.
  const [findCurrent] = useState(currentNoteFinder);
  const currentNote = useMemo(() => findCurrent(workspace), [findCurrent, workspace]);
  const effectiveBuiltinLabels = useMemo(() => effectiveLabels(builtinLabels), [builtinLabels]);
  const builtinLabelById = useMemo(
    () => labelsById(effectiveBuiltinLabels),
    [effectiveBuiltinLabels],
  );

  return {
    workspace,
    updateWorkspace,
    currentNote,
    effectiveBuiltinLabels,
    builtinLabelById,
    saveFailure,
  };
}
