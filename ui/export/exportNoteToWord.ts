// Exporting the shown note as a Word document: build the file, save it, report a failure.
import { loadOnDemand } from "../shell/core";
import type { Note } from "../workspace/record";
import { sanitiseFileName } from "./fileName";
import { docBytes, exportFormat, exportTypes, type ExportFormat } from "./formats";
import type { ExportLabels } from "./labels";
import { legendEntries } from "./legend";
import { exportNoteHtml, exportSource } from "./noteHtml";
import { errorText, saveExportFile } from "./saveExportFile";
import { buildWordHtml } from "./wordHtml";

export const exportFailedMessage = "Export failed. Please try again.";

export interface ExportInputs extends ExportLabels {
  /** The note shown in the editor. */
  note: Note | undefined;
  /** The editor's current HTML, when there is an editor. */
  editorHtml: string | null | undefined;
}

export interface ExportFile {
  name: string;
  bytes: Uint8Array;
  type: string;
}

/** The one HTML document both formats carry. */
export function noteWordHtml(note: Note, inputs: ExportInputs): string {
  const source = exportSource(inputs.editorHtml, note.bodyHtml);
  return buildWordHtml({
    title: note.title,
    noteHtml: exportNoteHtml(source, inputs),
    legend: legendEntries(inputs),
  });
}

const loadDocxWriter = () => loadOnDemand(() => import("./docx/asDocx"));

/** The file of one format; the .docx writer is loaded the first time it is needed. */
export async function buildExportFile(
  format: ExportFormat,
  note: Note,
  inputs: ExportInputs,
): Promise<ExportFile> {
  const wordHtml = noteWordHtml(note, inputs);
  const bytes =
    format === "docx"
      ? await (await loadDocxWriter()).wordHtmlToDocx(wordHtml)
      : docBytes(wordHtml);
  return { name: `${sanitiseFileName(note.title)}.${format}`, bytes, type: exportTypes[format] };
}

/** Builds and saves the export of the shown note; every failure is shown, nothing half-written. */
export async function exportNoteToWord(
  format: unknown,
  inputs: ExportInputs,
  showMessage: (message: string) => void = (message) => window.alert(message),
): Promise<void> {
  const { note } = inputs;
  if (!note) return;
  let file: ExportFile;
  try {
    file = await buildExportFile(exportFormat(format), note, inputs);
  } catch (error) {
    showMessage(`${exportFailedMessage}\n${errorText(error)}`);
    return;
  }
  const outcome = await saveExportFile(file.name, file.bytes, file.type);
  if (outcome.kind === "cancelled") showMessage(exportFailedMessage);
  if (outcome.kind === "failed") showMessage(`${exportFailedMessage}\n${outcome.reason}`);
}
