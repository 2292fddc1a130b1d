// The export of the shown note, read from the workspace and the editor at the moment of the click.
import { useCallback } from "react";
import { useLatest } from "../common/useLatest";
import { customLabelsOf } from "../labels/labelRecords";
import type { WorkspaceView } from "../workspace/useWorkspace";
import { exportNoteToWord } from "./exportNoteToWord";
import type { ExportFormat } from "./formats";

/** Closes the menu and exports the shown note in the chosen format. */
export function useWordExport(
  workspaceView: WorkspaceView,
  bodyNodes: () => readonly Node[] | null,
  closeMenu: () => void,
): (format: ExportFormat) => void {
  const latest = useLatest(workspaceView);
  return useCallback(
    (format: ExportFormat) => {
      closeMenu();
      const { currentNote, effectiveBuiltinLabels, builtinLabelById, workspace } = latest.current;
      void exportNoteToWord(format, {
        note: currentNote,
        bodyNodes: bodyNodes(),
        effectiveBuiltinLabels,
        builtinLabelById,
        customLabels: customLabelsOf(workspace?.customLabels),
      });
    },
    [closeMenu, bodyNodes, latest],
  );
}
