// Importing a picked document: the open dialog, the copy into the uploads folder, the record.
import { loadDialogBindings } from "../shell/bindings";
import { invokeCommand, isInsideShell } from "../shell/core";
import { makeId, timeStamp } from "../workspace/ids";
import type { Upload } from "../workspace/record";
import { newestFirst } from "../workspace/uploadOrder";
import type { WorkspaceChange } from "../workspace/useWorkspace";
import { errorText } from "../common/errorText";
import { showMessage } from "./showMessage";
import { lastPathPiece, uploadsOf } from "./uploads";

export const importNeedsShellMessage = "Document import requires the desktop app.";

const documentFilters = [{ name: "Documents", extensions: ["pdf", "docx", "doc"] }];

/**
 * Asks for a document, has the shell copy it into the uploads folder and adds its record, the
 * uploads kept newest first.
 * Resolves with the new record, or nothing when the user cancelled or the import failed (the
 * failure is shown in a message box and nothing is recorded).
 */
export async function importDocument(
  updateWorkspace: (change: WorkspaceChange) => void,
): Promise<Upload | undefined> {
  if (!isInsideShell()) {
    showMessage(importNeedsShellMessage);
    return undefined;
  }
  try {
    const { openFileDialog } = await loadDialogBindings();
    const picked: unknown = await openFileDialog({ filters: documentFilters });
    if (typeof picked !== "string" || picked === "") return undefined;
    const piece = lastPathPiece(picked);
    const storedPath = await invokeCommand<string>("import_document", {
      srcPath: picked,
      originalName: piece || "file.pdf",
    });
    const upload: Upload = {
      id: makeId("up"),
      name: piece || "document",
      path: storedPath,
      uploadedAt: timeStamp(),
    };
    updateWorkspace((latest) => ({
      ...latest,
      uploads: newestFirst([...uploadsOf(latest.uploads), upload]),
    }));
    return upload;
  } catch (error) {
    showMessage(errorText(error));
    return undefined;
  }
}
