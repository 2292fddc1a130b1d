import { Upload as UploadIcon } from "lucide-react";
import { memo } from "react";
import type { Upload } from "../workspace/record";
import { mergeClasses } from "../common/mergeClasses";
import { isPdfUpload } from "./uploads";

interface UploadedDocumentsProps {
  listedUploads: Upload[];
  selectedUploadId: string | null;
  onImport(): void;
  onOpen(upload: Upload): void;
}

/** The sidebar's bottom section: the import button and the newest upload. */
export const UploadedDocuments = memo(function UploadedDocuments({
  listedUploads,
  selectedUploadId,
  onImport,
  onOpen,
}: UploadedDocumentsProps) {
  return (
    <div className="mt-auto border-t border-[var(--tv-border)] px-3 py-3 text-[11px] text-[#444]">
      <div className="mb-2 font-medium text-[#1f1f1f]">Uploaded documents</div>
      <button
        type="button"
        className="mb-2 flex w-full items-center justify-center gap-2 rounded-lg border border-[#4a7af5] bg-white py-2 text-[12px] font-medium text-[#4a7af5] hover:bg-[rgba(74,122,245,0.06)]"
        onClick={onImport}
      >
        <UploadIcon className="h-4 w-4" />
        Import PDF / DOCX
      </button>
      <div className="max-h-[24vh] space-y-1.5 overflow-y-auto pr-1">
        {listedUploads.length === 0 ? (
          <p className="leading-snug">No documents uploaded yet.</p>
        ) : (
          listedUploads.map((upload) => (
            <UploadEntry
              key={`left-doc-${upload.id}`}
              upload={upload}
              selected={selectedUploadId === upload.id}
              onOpen={onOpen}
            />
          ))
        )}
      </div>
    </div>
  );
});

function UploadEntry({
  upload,
  selected,
  onOpen,
}: {
  upload: Upload;
  selected: boolean;
  onOpen(upload: Upload): void;
}) {
  return (
    <button
      type="button"
      title={upload.name}
      className={mergeClasses(
        "flex w-full items-center gap-2 rounded-md border px-2 py-1.5 text-left transition-colors",
        selected
          ? "border-[#4a7af5] bg-[rgba(74,122,245,0.08)]"
          : "border-[var(--tv-border)] bg-white hover:bg-[#eaeae8]",
      )}
      onClick={() => onOpen(upload)}
    >
      <div className="flex h-6 w-6 items-center justify-center rounded bg-[#e85454] text-[10px] font-bold text-white">
        {isPdfUpload(upload) ? "P" : "D"}
      </div>
      <div className="min-w-0 flex-1">
        <div className="truncate text-[11px] font-medium text-[#222]">{upload.name}</div>
        <div className="text-[10px] text-[#666]">
          {new Date(upload.uploadedAt ?? Number.NaN).toLocaleDateString()}
        </div>
      </div>
    </button>
  );
}
