// State and handlers of the research panel, the citation graph and the preview popup.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { ForceGraphMethods } from "react-force-graph-2d";
import { openAddress } from "../common/openAddress";
import { createCaseLawClient, type CaseLawClient, type ClientOptions } from "./caseLawClient";
import { fieldPlainText, fieldText, type CaseRecord } from "./caseRecord";
import { caseSourceOf, type CaseSource } from "./caseSource";
import {
  buildCitationGraph,
  type CitationGraph,
  type GraphLink,
  type GraphNode,
} from "./citationGraph";
import { layoutCitationRing } from "./citationRing";
import { errorText } from "../common/errorText";
import { loadForceGraph } from "./forceGraphModule";
import { useLatestLookup } from "./useLatestLookup";
import { useLatest } from "../common/useLatest";
import { useStableRecord } from "../common/useStableRecord";

export type GraphMethods = ForceGraphMethods<GraphNode, GraphLink>;

/** The drawn graph, and whether a fit waits for its component to finish loading. */
export interface GraphHandle {
  methods: GraphMethods | undefined;
  boxDrawn: boolean;
  fitWhenReady: boolean;
}

export interface PreviewTarget {
  id?: unknown;
  token?: unknown;
}

export interface ResearchView {
  searchQuery: string;
  caseRecord: CaseRecord | null;
  caseSource: CaseSource;
  caseLoading: boolean;
  caseError: string;
  fullTextOpen: boolean;
  setSearchQuery(text: string): void;
  submitSearch(event: { preventDefault(): void }): void;
  lookupCase(reference: unknown): void;
  toggleFullText(): void;
  openExternal(url: string): void;
}

export interface GraphView {
  caseRecord: CaseRecord | null;
  caseSource: CaseSource;
  layout: CitationGraph;
  width: number;
  graph: GraphHandle;
  fitGraph(): void;
  graphReady(): void;
  previewCase(target: PreviewTarget): void;
}

export interface PopupView {
  popupOpen: boolean;
  popupLoading: boolean;
  popupError: string;
  popupRecord: CaseRecord | null;
  popupSource: CaseSource;
  popupFullTextOpen: boolean;
  previewCase(target: PreviewTarget): void;
  closePreview(): void;
  togglePopupFullText(): void;
}

const fitDelayMs = 80;
const fitDurationMs = 400;
const fitPaddingPx = 56;

function lookupIn(client: CaseLawClient, source: CaseSource) {
  return source === "rechtspraak" ? client.fetchRechtspraakVerdict : client.fetchEurLexJudgment;
}

export function useResearch(
  researchPanelWidth: number,
  researchPanelOpen: boolean,
  clientOptions?: ClientOptions,
) {
  const [client] = useState(() => createCaseLawClient(clientOptions));

  const [searchQuery, setSearchQuery] = useState("");
  const [caseRecord, setCaseRecord] = useState<CaseRecord | null>(null);
  const [caseSource, setCaseSource] = useState<CaseSource>("eurlex");
  const [caseLoading, setCaseLoading] = useState(false);
  const [caseError, setCaseError] = useState("");
  const [fullTextOpen, setFullTextOpen] = useState(false);
  const latestCaseLookup = useLatestLookup<CaseRecord>();

  const lookupCase = useCallback(
    (reference: unknown) => {
      const text = String(reference ?? "").trim();
      if (text === "") return;
      setCaseLoading(true);
      setFullTextOpen(false);
      setCaseError("");
      const source = caseSourceOf(text);
      setCaseSource(source);
      latestCaseLookup(lookupIn(client, source)(text), {
        answered: setCaseRecord,
        failed: (error) => {
          setCaseRecord(null);
          setCaseError(errorText(error, "Failed to load case details."));
        },
        settled: () => setCaseLoading(false),
      });
      // A EUR-Lex case is drawn with its graph: its library loads while the request runs.
      if (source === "eurlex") loadForceGraph().catch(() => undefined);
    },
    [client, latestCaseLookup],
  );

  const searchQueryRef = useLatest(searchQuery);
  const submitSearch = useCallback(
    (event: { preventDefault(): void }) => {
      event.preventDefault();
      const query = searchQueryRef.current.trim();
      if (query !== "") lookupCase(query);
    },
    [lookupCase, searchQueryRef],
  );
  const toggleFullText = useCallback(() => setFullTextOpen((open) => !open), []);

  const [popupOpen, setPopupOpen] = useState(false);
  const [popupLoading, setPopupLoading] = useState(false);
  const [popupError, setPopupError] = useState("");
  const [popupRecord, setPopupRecord] = useState<CaseRecord | null>(null);
  const [popupSource, setPopupSource] = useState<CaseSource>("eurlex");
  const [popupFullTextOpen, setPopupFullTextOpen] = useState(false);
  const latestPreviewLookup = useLatestLookup<CaseRecord>();

  const previewCase = useCallback(
    (target: PreviewTarget) => {
      const chosen =
        fieldText(target as CaseRecord, "token") || fieldText(target as CaseRecord, "id");
      const reference = chosen.trim();
      if (reference === "") return;
      setPopupOpen(true);
      setPopupLoading(true);
      setPopupFullTextOpen(false);
      setPopupError("");
      setPopupRecord(null);
      const source = caseSourceOf(reference);
      setPopupSource(source);
      latestPreviewLookup(lookupIn(client, source)(reference), {
        answered: setPopupRecord,
        failed: (error) =>
          setPopupError(errorText(error, "Failed to load case details for this node.")),
        settled: () => setPopupLoading(false),
      });
    },
    [client, latestPreviewLookup],
  );
  const closePreview = useCallback(() => {
    setPopupOpen(false);
    setPopupFullTextOpen(false);
  }, []);
  const togglePopupFullText = useCallback(() => setPopupFullTextOpen((open) => !open), []);

  const citationGraph = useMemo(
    () => buildCitationGraph(caseRecord, caseSource),
    [caseRecord, caseSource],
  );
  const layout = useMemo(
    () => layoutCitationRing(citationGraph, researchPanelWidth),
    [citationGraph, researchPanelWidth],
  );

  const graph = useRef<GraphHandle>({ methods: undefined, boxDrawn: false, fitWhenReady: false });
  const fitGraph = useCallback(() => {
    graph.current.methods?.zoomToFit(fitDurationMs, fitPaddingPx);
  }, []);
  // A fit that came while the component was still loading runs once it is drawn.
  const graphReady = useCallback(() => {
    if (!graph.current.fitWhenReady) return;
    graph.current.fitWhenReady = false;
    setTimeout(fitGraph, fitDelayMs);
  }, [fitGraph]);

  const celex = fieldPlainText(caseRecord, "celex");
  const nodeCount = layout.nodes.length;
  // Showing the panel again draws a new component at its initial view, so that is fitted too.
  useEffect(() => {
    if (!researchPanelOpen || caseSource !== "eurlex" || celex === "" || nodeCount < 2) return;
    const timer = setTimeout(() => {
      const handle = graph.current;
      if (handle.methods) fitGraph();
      else if (handle.boxDrawn) handle.fitWhenReady = true;
    }, fitDelayMs);
    return () => clearTimeout(timer);
  }, [celex, caseSource, researchPanelWidth, researchPanelOpen, nodeCount, fitGraph]);

  const research: ResearchView = useStableRecord({
    searchQuery,
    caseRecord,
    caseSource,
    caseLoading,
    caseError,
    fullTextOpen,
    setSearchQuery,
    submitSearch,
    lookupCase,
    toggleFullText,
    openExternal: openAddress,
  });
  const graphView: GraphView = useStableRecord({
    caseRecord,
    caseSource,
    layout,
    width: researchPanelWidth,
    graph: graph.current,
    fitGraph,
    graphReady,
    previewCase,
  });
  const popup: PopupView = useStableRecord({
    popupOpen,
    popupLoading,
    popupError,
    popupRecord,
    popupSource,
    popupFullTextOpen,
    previewCase,
    closePreview,
    togglePopupFullText,
  });
  return { research, graph: graphView, popup, lookupCase };
}
