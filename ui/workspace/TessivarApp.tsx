import { PreviewPopup } from "../research/PreviewPopup";
import { ResearchContent } from "../research/ResearchContent";
import { useResearch } from "../research/useResearch";
import { CentreColumn } from "./CentreColumn";
import { LeftSidebar } from "./LeftSidebar";
import { LoadingScreen } from "./LoadingScreen";
import { ResearchPanel } from "./ResearchPanel";
import { ThemeStyle, WebFontLink } from "./Theme";
import { useResearchPanel } from "./useResearchPanel";
import { useWorkspace } from "./useWorkspace";

/** The root component: holds the application's state and lays out the three columns. */
export function TessivarApp() {
  const { workspace } = useWorkspace();
  const researchPanel = useResearchPanel();
  const research = useResearch(researchPanel.researchPanelWidth);

  if (workspace === null) return <LoadingScreen />;

  return (
    <div className="tessivar-root flex h-screen overflow-hidden bg-white font-['DM_Sans',system-ui,sans-serif] text-[#1a1a1a]">
      <WebFontLink />
      <ThemeStyle />
      <LeftSidebar>
        {/* notes list */}
        <div className="mt-2 px-3" />
        {/* uploaded documents, pushed to the bottom */}
        <div className="mt-auto border-t border-[var(--tv-border)] px-3 py-3 text-[11px] text-[#444]" />
      </LeftSidebar>
      <CentreColumn />
      {researchPanel.researchPanelOpen && (
        <ResearchPanel panel={researchPanel}>
          <ResearchContent research={research.research} graph={research.graph} />
        </ResearchPanel>
      )}
      {/* floating layers, in the order layers.ts gives */}
      <PreviewPopup popup={research.popup} />
    </div>
  );
}
