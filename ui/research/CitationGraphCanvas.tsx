import { useCallback, useEffect, useState, type MutableRefObject } from "react";
import { escapeHtml } from "../common/escapeHtml";
import type { GraphNode } from "./citationGraph";
import { graphHeight } from "./citationRing";
import { hitRadius } from "./hitRadius";
import { loadForceGraph, loadedForceGraph, type ForceGraph2D } from "./forceGraphModule";
import type { GraphMethods, GraphView } from "./useResearch";

const linkColor = () => "rgba(0,0,0,0.1)";

/** The tooltip is markup: the node's id is escaped so that it shows as plain text. */
const nodeTooltip = (node: GraphNode) => escapeHtml(node.id);

function paintHitArea(
  node: GraphNode & { x?: number; y?: number },
  color: string,
  context: CanvasRenderingContext2D,
  scale: number,
) {
  const radius = hitRadius(node.group, scale);
  context.fillStyle = color;
  context.beginPath();
  context.arc(node.x ?? 0, node.y ?? 0, radius, 0, 2 * Math.PI);
  context.fill();
}

/** The graph component with its fixed settings; drawn once its library has loaded. */
export function CitationGraphCanvas({ view }: { view: GraphView }) {
  const [ForceGraph, setForceGraph] = useState<{ component: ForceGraph2D } | null>(() => {
    const component = loadedForceGraph();
    return component ? { component } : null;
  });
  const { graph, graphReady, previewCase } = view;

  useEffect(() => {
    let live = true;
    graph.boxDrawn = true;
    loadForceGraph().then(
      (component) =>
        live && setForceGraph((shown) => (shown?.component === component ? shown : { component })),
      () => undefined,
    );
    return () => {
      live = false;
      graph.boxDrawn = false;
    };
  }, [graph]);

  const attach = useCallback(
    (methods: GraphMethods | null) => {
      graph.methods = methods ?? undefined;
      if (methods) graphReady();
    },
    [graph, graphReady],
  );
  const onNodeClick = useCallback(
    (node: GraphNode) => {
      if (node.id) previewCase(node);
    },
    [previewCase],
  );

  if (!ForceGraph) return null;
  const Graph = ForceGraph.component;
  return (
    <Graph<GraphNode>
      // The component takes callback refs too; its type names only ref objects.
      ref={attach as unknown as MutableRefObject<GraphMethods | undefined>}
      graphData={view.layout}
      nodeLabel={nodeTooltip}
      nodeAutoColorBy="group"
      nodeRelSize={5}
      linkColor={linkColor}
      linkWidth={0.6}
      linkDirectionalParticles={0}
      cooldownTicks={40}
      warmupTicks={0}
      d3VelocityDecay={0.9}
      enableNodeDrag={false}
      minZoom={0.12}
      maxZoom={14}
      backgroundColor="transparent"
      width={Math.max(240, Math.floor(view.width - 40))}
      height={graphHeight}
      nodePointerAreaPaint={paintHitArea}
      onNodeClick={onNodeClick}
    />
  );
}
