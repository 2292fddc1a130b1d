// The selected PDF's bytes as a source for the viewer, read anew whenever the selected record
// changes.
import { useEffect, useState } from "react";
import { isInsideShell } from "../shell/core";
import type { Upload } from "../workspace/record";
import { errorText } from "../common/errorText";
import { outsideShellPdfMessage, readStoredPdf, type StoredPdfBytes } from "./storedPdf";
import { isPdfUpload } from "./uploads";

export interface StoredPdf {
  pdfSource: StoredPdfBytes | null;
  pdfError: string | null;
  /** Reported by the viewer once the document is parsed. */
  pdfPageCount: number | null;
  setPdfError(error: string | null): void;
  setPdfPageCount(count: number | null): void;
}

export function useStoredPdf(selectedUpload: Upload | undefined): StoredPdf {
  // The source with the upload it was made for: a render that already has a new selection never
  // hands the viewer the previous file's source, which that selection's read is about to stop.
  const [made, setMade] = useState<{ upload: Upload; source: StoredPdfBytes } | null>(null);
  const [pdfError, setPdfError] = useState<string | null>(null);
  const [pdfPageCount, setPdfPageCount] = useState<number | null>(null);

  useEffect(() => {
    setPdfPageCount(null);
    setPdfError(null);
    setMade(null);
    if (!selectedUpload || !isPdfUpload(selectedUpload)) return;
    if (!isInsideShell()) {
      setPdfError(outsideShellPdfMessage);
      return;
    }
    // Only the latest run may change the state; each run stops the one read it started.
    let live = true;
    let stop = () => {};
    const fail = (error: unknown) => {
      if (live) setPdfError(errorText(error));
    };
    readStoredPdf(selectedUpload.path)
      .then((bytes) => {
        stop = bytes.stop;
        if (!live) return stop();
        setMade({ upload: selectedUpload, source: bytes });
      })
      .catch(fail);
    return () => {
      live = false;
      stop();
    };
  }, [selectedUpload]);

  const pdfSource = made !== null && made.upload === selectedUpload ? made.source : null;
  return { pdfSource, pdfError, pdfPageCount, setPdfError, setPdfPageCount };
}
