// The selected PDF's bytes as an object URL, read anew whenever the selected record changes.
import { useEffect, useState } from "react";
import { isInsideShell } from "../shell/core";
import type { Upload } from "../workspace/record";
import { errorText } from "../common/errorText";
import { outsideShellPdfMessage, pdfBlobFrom, readStoredPdf } from "./storedPdf";
import { isPdfUpload } from "./uploads";

export interface StoredPdf {
  pdfUrl: string | null;
  pdfError: string | null;
  /** Reported by the viewer once the document is parsed. */
  pdfPageCount: number | null;
  setPdfError(error: string | null): void;
  setPdfPageCount(count: number | null): void;
}

export function useStoredPdf(selectedUpload: Upload | undefined): StoredPdf {
  // The URL with the upload it was made for: a render that already has a new selection never
  // hands the viewer the previous file's URL, which that selection's read is about to revoke.
  const [made, setMade] = useState<{ upload: Upload; url: string } | null>(null);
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
    // Only the latest run may change the state; each run revokes the one URL it made.
    let live = true;
    let url: string | null = null;
    const fail = (error: unknown) => {
      if (live) setPdfError(errorText(error));
    };
    readStoredPdf(selectedUpload.path)
      .then(pdfBlobFrom)
      .then((pdf) => {
        if (!live) return;
        url = URL.createObjectURL(pdf);
        setMade({ upload: selectedUpload, url });
      })
      .catch(fail);
    return () => {
      live = false;
      if (url !== null) URL.revokeObjectURL(url);
    };
  }, [selectedUpload]);

  const pdfUrl = made !== null && made.upload === selectedUpload ? made.url : null;
  return { pdfUrl, pdfError, pdfPageCount, setPdfError, setPdfPageCount };
}
