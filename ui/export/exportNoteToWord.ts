// Exporting the shown note as a Word document: build the file, save it, report a failure.
import { loadOnDemand } from "../shell/core";
import type { Note } from "../workspace/record";
import { sanitiseFileName } from "./fileName";
import { docBytes, exportFormat, exportTypes, type ExportFormat } from "./formats";
import type { ExportLabels } from "./labels";
import { restyleForExport } from "./labelSpans";
import { legendEntries } from "./legend";
import { exportContainer } from "./noteHtml";
import { errorText } from "../common/errorText";
import { saveExportFile } from "./saveExportFile";
import { buildWordHtml, headingText } from "./wordHtml";

export const exportFailedMessage = "Export failed. Please try again.";

export interface ExportInputs extends ExportLabels {
  /** The note shown in the editor. */
  note: Note | undefined;
  /** The nodes of the body the editor shows, when there is an editor. */
  bodyNodes: readonly Node[] | null | undefined;
}

export interface ExportFile {
  name: string;
  bytes: Uint8Array;
  type: string;
}

const loadDocxWriter = () => loadOnDemand(() => import("./docx/asDocx"));

/**
 * The file of one format. Both carry one restyled copy of the body, the title and the colour
 * guide; the .docx writer is loaded the first time it is needed.
 */
export async function buildExportFile(
  format: ExportFormat,
  note: Note,
  inputs: ExportInputs,
): Promise<ExportFile> {
  const body = exportContainer(inputs.bodyNodes, note.bodyHtml);
  restyleForExport(body, inputs);
  const legend = legendEntries(inputs);
  const bytes =
    format === "docx"
      ? await (
          await loadDocxWriter()
        ).exportToDocx({ title: headingText(note.title), body, legend })
      : docBytes(buildWordHtml({ title: note.title, noteHtml: body.innerHTML, legend }));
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
