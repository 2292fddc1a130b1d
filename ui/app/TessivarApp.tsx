import { useMemo } from "react";
import { SidePdfButton } from "../documents/SidePdfButton";
import { SidePdfPanel } from "../documents/SidePdfPanel";
import { UploadedDocuments } from "../documents/UploadedDocuments";
import { useDocuments } from "../documents/useDocuments";
import { ExportMenu } from "../export/ExportMenu";
import { useWordExport } from "../export/useWordExport";
import { LabelDialog } from "../labels/LabelDialog";
import { LabelForm } from "../labels/LabelForm";
import { LabelToolbar } from "../labels/LabelToolbar";
import { useLabels } from "../labels/useLabels";
import { DeleteNoteDialog } from "../notes/DeleteNoteDialog";
import { ImageToolbar } from "../notes/ImageToolbar";
import { LinkDialog } from "../notes/LinkDialog";
import { NoNoteOpen } from "../notes/NoNoteOpen";
import { NoteMenu } from "../notes/NoteMenu";
import { NotePopover } from "../notes/NotePopover";
import { NoteSection } from "../notes/NoteSection";
import { NotesSection } from "../notes/NotesSection";
import { useNotes } from "../notes/useNotes";
import { usePopover } from "../notes/usePopover";
import { PreviewPopup } from "../research/PreviewPopup";
import { ResearchContent } from "../research/ResearchContent";
import { useResearch } from "../research/useResearch";
import { CentreColumn } from "./CentreColumn";
import { FloatingLayers } from "./FloatingLayers";
import { LeftSidebar } from "./LeftSidebar";
import { LoadingScreen } from "./LoadingScreen";
import { ResearchPanel } from "./ResearchPanel";
import { SaveNotice } from "./SaveNotice";
import { ThemeStyle, WebFontLink } from "./Theme";
import { useResearchPanel } from "./useResearchPanel";
import { useWorkspace } from "../workspace/useWorkspace";

/** The root component: composes one hook per subsystem and lays out the three columns. */
export function TessivarApp() {
  const workspaceView = useWorkspace();
  const researchPanel = useResearchPanel();
  const research = useResearch(researchPanel.researchPanelWidth, researchPanel.researchPanelOpen);
  const popover = usePopover();
  const notes = useNotes(workspaceView, popover);
  const exportWord = useWordExport(
    workspaceView,
    notes.editor.editorRef,
    notes.exportMenu.closeExportMenu,
  );
  const labels = useLabels(workspaceView, notes.editor, popover);
  const documents = useDocuments({
    workspace: workspaceView.workspace,
    updateWorkspace: workspaceView.updateWorkspace,
    researchPanelOpen: researchPanel.researchPanelOpen,
    researchPanelWidth: researchPanel.researchPanelWidth,
    windowWidth: researchPanel.windowWidth,
  });

  // The slots' elements are made again only when what they draw from changes, so that a
  // keystroke, which changes none of it, does not draw them again.
  const { currentNote } = workspaceView;
  const { selectionIsPdf, sidePdfShown, showSidePdf, hideSidePdf } = documents;
  const exportMenu = useMemo(() => <ExportMenu onChoose={exportWord} />, [exportWord]);
  const labelButtons = useMemo(() => <LabelToolbar labels={labels} />, [labels]);
  const sidePdfButton = useMemo(
    () => (
      <SidePdfButton
        selectionIsPdf={selectionIsPdf}
        sidePdfShown={sidePdfShown}
        onShow={showSidePdf}
        onHide={hideSidePdf}
      />
    ),
    [selectionIsPdf, sidePdfShown, showSidePdf, hideSidePdf],
  );
  const researchColumn = useMemo(
    () =>
      researchPanel.researchPanelOpen && (
        <ResearchPanel panel={researchPanel}>
          <ResearchContent research={research.research} graph={research.graph} />
        </ResearchPanel>
      ),
    [researchPanel, research.research, research.graph],
  );
  const floatingLayers = useMemo(
    () => (
      <FloatingLayers
        graphPreview={<PreviewPopup popup={research.popup} />}
        popover={
          <NotePopover
            popover={popover}
            links={notes.links}
            labelForm={<LabelForm labels={labels} />}
          />
        }
        noteMenu={<NoteMenu notes={notes} />}
        imageToolbar={<ImageToolbar images={notes.images} />}
        labelDialog={<LabelDialog dialog={labels.dialog} />}
        linkDialog={<LinkDialog links={notes.links} />}
        deleteDialog={<DeleteNoteDialog notes={notes} />}
      />
    ),
    [research.popup, popover, notes, labels],
  );

  if (workspaceView.workspace === null) return <LoadingScreen />;

  return (
    <div className="tessivar-root flex h-screen overflow-hidden bg-white font-['DM_Sans',system-ui,sans-serif] text-[#1a1a1a]">
      <WebFontLink />
      <ThemeStyle />
      <LeftSidebar>
        <NotesSection
          notes={notes}
          storedNotes={workspaceView.workspace?.notes}
          currentId={currentNote?.id}
        />
        <UploadedDocuments
          listedUploads={documents.listedUploads}
          selectedUploadId={documents.selectedUploadId}
          onImport={documents.importDocument}
          onOpen={documents.openUpload}
        />
      </LeftSidebar>
      <CentreColumn>
        <SaveNotice failure={workspaceView.saveFailure} />
        {currentNote ? (
          <NoteSection
            note={currentNote}
            notes={notes}
            researchPanel={researchPanel}
            onCaseChip={research.lookupCase}
            exportMenu={exportMenu}
            labelButtons={labelButtons}
            sidePdfButton={sidePdfButton}
            onLabelSpanClick={labels.onLabelSpanClick}
            labelName={labels.labelName}
          />
        ) : (
          <NoNoteOpen onCreate={notes.createNote} />
        )}
        {documents.sidePdfShown && <SidePdfPanel {...documents} />}
      </CentreColumn>
      {researchColumn}
      {floatingLayers}
    </div>
  );
}
