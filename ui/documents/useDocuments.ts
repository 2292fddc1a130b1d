// Documents: the upload list, the selection, the import and the side PDF panel's state.
import { useCallback, useLayoutEffect, useMemo, useState } from "react";
import { isInsideShell } from "../shell/core";
import { openWithDefaultApp } from "../shell/opener";
import type { Upload, WorkspaceState } from "../workspace/record";
import type { WorkspaceChange } from "../workspace/useWorkspace";
import { errorText } from "../common/errorText";
import { importDocument } from "./importDocument";
import { showMessage } from "./showMessage";
import { useStoredPdf, type StoredPdf } from "./useStoredPdf";
import { isPdfUpload, listedUploads, selectionFor, uploadsOf } from "./uploads";

export interface DocumentsInput {
  workspace: WorkspaceState | null;
  updateWorkspace(change: WorkspaceChange): void;
}

export interface DocumentsView extends StoredPdf {
  listedUploads: Upload[];
  selectedUploadId: string | null;
  selectedUpload: Upload | undefined;
  /** The selection is a PDF. */
  selectionIsPdf: boolean;
  /** The side PDF panel is shown: asked for, and the selection is a PDF. */
  sidePdfShown: boolean;
  importDocument(): void;
  openUpload(upload: Upload): void;
  showSidePdf(): void;
  hideSidePdf(): void;
}

export function useDocuments({ workspace, updateWorkspace }: DocumentsInput): DocumentsView {
  const [selectedUploadId, setSelectedUploadId] = useState<string | null>(null);
  const [sidePdfOpen, setSidePdfOpen] = useState(false);

  const uploads = workspace?.uploads;
  const listed = useMemo(() => listedUploads(uploads), [uploads]);
  const selectedUpload = useMemo(
    () => uploadsOf(uploads).find((upload) => upload?.id === selectedUploadId),
    [uploads, selectedUploadId],
  );

  // The newest upload is always the selected one. Corrected before the PDF load runs, so a
  // selection the rule overturns (two imports in one millisecond) never gets its read answered.
  useLayoutEffect(() => {
    if (workspace === null) return;
    const newest = selectionFor(workspace.uploads);
    if (newest !== selectedUploadId) setSelectedUploadId(newest);
  }, [workspace, uploads, selectedUploadId]);

  const storedPdf = useStoredPdf(selectedUpload);
  const selectionIsPdf = isPdfUpload(selectedUpload);

  const runImport = useCallback(() => {
    void importDocument(updateWorkspace).then((upload) => {
      if (!upload) return;
      setSelectedUploadId(upload.id);
      if (isPdfUpload(upload)) setSidePdfOpen(true);
    });
  }, [updateWorkspace]);

  const openUpload = useCallback((upload: Upload) => {
    setSelectedUploadId(upload.id);
    if (isPdfUpload(upload)) {
      setSidePdfOpen(true);
      return;
    }
    if (!isInsideShell() || !upload.path) return;
    openWithDefaultApp(upload.path).catch((error: unknown) => showMessage(errorText(error)));
  }, []);

  const showSidePdf = useCallback(() => setSidePdfOpen(true), []);
  const hideSidePdf = useCallback(() => setSidePdfOpen(false), []);
  return {
    ...storedPdf,
    listedUploads: listed,
    selectedUploadId,
    selectedUpload,
    selectionIsPdf,
    sidePdfShown: sidePdfOpen && selectionIsPdf,
    importDocument: runImport,
    openUpload,
    showSidePdf,
    hideSidePdf,
  };
}
