// View state of the research panel: shown or hidden, its width and the drag of its resize handle.
import { useCallback, useEffect, useState, type MouseEvent as ReactMouseEvent } from "react";
import {
  initialResearchPanelWidth,
  isResearchPanelShortcut,
  researchPanelWidthAt,
} from "./researchPanelGeometry";

export interface ResearchPanelView {
  researchPanelOpen: boolean;
  researchPanelWidth: number;
  researchPanelResizing: boolean;
  toggleResearchPanel(): void;
  hideResearchPanel(): void;
  startResearchPanelResize(event: ReactMouseEvent): void;
}

export function useResearchPanel(): ResearchPanelView {
  const [researchPanelOpen, setResearchPanelOpen] = useState(true);
  const [researchPanelWidth, setResearchPanelWidth] = useState(initialResearchPanelWidth);
  const [researchPanelResizing, setResearchPanelResizing] = useState(false);

  const toggleResearchPanel = useCallback(() => setResearchPanelOpen((open) => !open), []);
  const hideResearchPanel = useCallback(() => setResearchPanelOpen(false), []);
  const startResearchPanelResize = useCallback((event: ReactMouseEvent) => {
    event.preventDefault();
    setResearchPanelResizing(true);
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isResearchPanelShortcut(event)) return;
      event.preventDefault();
      toggleResearchPanel();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [toggleResearchPanel]);

  useEffect(() => {
    if (!researchPanelResizing) return;
    const onMouseMove = (event: MouseEvent) =>
      setResearchPanelWidth(researchPanelWidthAt(window.innerWidth, event.clientX));
    const onMouseUp = () => setResearchPanelResizing(false);
    window.addEventListener("mousemove", onMouseMove);
    window.addEventListener("mouseup", onMouseUp);
    return () => {
      window.removeEventListener("mousemove", onMouseMove);
      window.removeEventListener("mouseup", onMouseUp);
    };
  }, [researchPanelResizing]);

  return {
    researchPanelOpen,
    researchPanelWidth,
    researchPanelResizing,
    toggleResearchPanel,
    hideResearchPanel,
    startResearchPanelResize,
  };
}
