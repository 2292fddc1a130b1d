// The citation network of one EUR-Lex judgment: the case in the middle, its cited documents round it.
import { fieldPlainText, type CaseRecord, type CitationRef } from "./caseRecord";
import type { CaseSource } from "./caseSource";
import { normaliseCitations } from "./citations";

export interface GraphNode {
  id: string;
  token: string;
  group: 0 | 1;
  /** The fixed place in graph units. */
  fx?: number;
  fy?: number;
  /** Where the component starts the node: its fixed place. */
  x?: number;
  y?: number;
}

export interface GraphLink {
  source: string;
  target: string;
}

export interface CitationGraph {
  nodes: GraphNode[];
  links: GraphLink[];
}

const longestCitedId = 80;

/** The run after "CELEX:" (any case) up to "&", "#" or the end; not decoded. */
export function celexFromUrl(url: unknown): string {
  return String(url ?? "").match(/CELEX:([^&#]+)/i)?.[1] ?? "";
}

/** What a click on a citation looks up: its CELEX number, the one in its address, or its label. */
export const citationToken = (reference: CitationRef): string =>
  (reference.celex || celexFromUrl(reference.url) || reference.label).trim();

export function buildCitationGraph(
  caseRecord: CaseRecord | null,
  _caseSource: CaseSource,
): CitationGraph {
  if (!caseRecord) return { nodes: [], links: [] };
  const centre = (fieldPlainText(caseRecord, "celex") || "case").toUpperCase();
  const nodes: GraphNode[] = [{ id: centre, token: centre, group: 0 }];
  const links: GraphLink[] = [];
  const seen = new Set([centre]);
  for (const reference of normaliseCitations(caseRecord)) {
    const id = (reference.celex || reference.label).slice(0, longestCitedId);
    const key = citationToken(reference).toUpperCase() || id;
    if (seen.has(key)) continue;
    seen.add(key);
    nodes.push({ id, token: key, group: 1 });
    links.push({ source: centre, target: id });
  }
  return { nodes, links };
}
