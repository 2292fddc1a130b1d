// View state of the research panel: shown or hidden, and the shortcut that toggles it. Its width
// is one of the panel widths (usePanelWidths).
import { useCallback, useEffect, useState } from "react";
import { useStableRecord } from "../common/useStableRecord";
import { isResearchPanelShortcut } from "./researchPanelGeometry";

export interface ResearchPanelView {
  researchPanelOpen: boolean;
  toggleResearchPanel(): void;
  hideResearchPanel(): void;
}

export function useResearchPanel(): ResearchPanelView {
  const [researchPanelOpen, setResearchPanelOpen] = useState(true);

  const toggleResearchPanel = useCallback(() => setResearchPanelOpen((open) => !open), []);
  const hideResearchPanel = useCallback(() => setResearchPanelOpen(false), []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isResearchPanelShortcut(event)) return;
      event.preventDefault();
      toggleResearchPanel();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [toggleResearchPanel]);

  return useStableRecord({ researchPanelOpen, toggleResearchPanel, hideResearchPanel });
}
