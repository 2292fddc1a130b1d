import { SidePdfPanel } from "../documents/SidePdfPanel";
import { UploadedDocuments } from "../documents/UploadedDocuments";
import { useDocuments } from "../documents/useDocuments";
import { CentreColumn } from "./CentreColumn";
import { LeftSidebar } from "./LeftSidebar";
import { LoadingScreen } from "./LoadingScreen";
import { ResearchPanel } from "./ResearchPanel";
import { ThemeStyle, WebFontLink } from "./Theme";
import { useResearchPanel } from "./useResearchPanel";
import { useWorkspace } from "./useWorkspace";

/** The root component: holds the application's state and lays out the three columns. */
export function TessivarApp() {
  const { workspace, updateWorkspace } = useWorkspace();
  const researchPanel = useResearchPanel();
  const documents = useDocuments({
    workspace,
    updateWorkspace,
    researchPanelOpen: researchPanel.researchPanelOpen,
    researchPanelWidth: researchPanel.researchPanelWidth,
  });

  if (workspace === null) return <LoadingScreen />;

  return (
    <div className="tessivar-root flex h-screen overflow-hidden bg-white font-['DM_Sans',system-ui,sans-serif] text-[#1a1a1a]">
      <WebFontLink />
      <ThemeStyle />
      <LeftSidebar>
        {/* notes list */}
        <div className="mt-2 px-3" />
        <UploadedDocuments
          listedUploads={documents.listedUploads}
          selectedUploadId={documents.selectedUploadId}
          onImport={documents.importDocument}
          onOpen={documents.openUpload}
        />
      </LeftSidebar>
      <CentreColumn>{documents.sidePdfShown && <SidePdfPanel {...documents} />}</CentreColumn>
      {researchPanel.researchPanelOpen && (
        <ResearchPanel panel={researchPanel}>
          <div className="scroll-area min-h-0 flex-1 overflow-y-auto px-3.5 pb-5" />
        </ResearchPanel>
      )}
      {/* floating layers, in the order layers.ts gives */}
    </div>
  );
}
