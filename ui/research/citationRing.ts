// Fixed positions for the citation graph: one ring of cited documents, or two when there are many.
import type { CitationGraph, GraphNode } from "./citationGraph";

export const graphHeight = 420;
const centreY = graphHeight / 2;
const minRadius = 130;
const spacing = 26; // graph units of arc per node
const outerRingGap = 110;

/** The layout's width for a panel width. */
export const layoutWidth = (panelWidth: number) => Math.max(280, Math.floor(panelWidth - 40));

export function layoutCitationRing(graph: CitationGraph, panelWidth: number): CitationGraph {
  if (graph.nodes.length === 0) return { nodes: [], links: [] };
  const width = layoutWidth(panelWidth);
  const centreX = width / 2;
  const cited = graph.nodes.filter((node) => node.group === 1);
  const m = cited.length;
  const maxRadius = 0.44 * Math.min(width, graphHeight);
  const capacity = Math.max(4, Math.floor((2 * Math.PI * maxRadius) / spacing));
  const radius = (n: number, floor: number) =>
    n <= 0
      ? minRadius
      : Math.max(minRadius, Math.min(maxRadius, Math.max(floor, (n * spacing) / (2 * Math.PI))));
  const outerRadius = Math.min(maxRadius + outerRingGap, 0.49 * Math.min(width, graphHeight));

  const slotOf = new Map<string, number>();
  cited.forEach((node, index) => {
    if (!slotOf.has(node.id)) slotOf.set(node.id, index);
  });

  // The start position is the fixed one: a fit that comes before the component has placed the
  // nodes then still sees where they are, instead of no positions at all.
  const at = (node: GraphNode, x: number, y: number): GraphNode => ({
    ...node,
    fx: x,
    fy: y,
    x,
    y,
  });
  const place = (node: GraphNode): GraphNode => {
    if (node.group !== 1 || m === 0) return at(node, centreX, centreY);
    const slot = slotOf.get(node.id) ?? 0;
    const [r, angle] =
      m <= capacity
        ? [radius(m, minRadius), (2 * Math.PI * slot) / m]
        : slot < capacity
          ? [radius(capacity, maxRadius), (2 * Math.PI * slot) / capacity]
          : [outerRadius, (2 * Math.PI * (slot - capacity)) / (m - capacity)];
    const start = angle - Math.PI / 2;
    return at(node, centreX + r * Math.cos(start), centreY + r * Math.sin(start));
  };

  return {
    nodes: graph.nodes.map(place),
    links: graph.links.map((link) => ({ ...link })),
  };
}
