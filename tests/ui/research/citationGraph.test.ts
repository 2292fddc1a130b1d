import { describe, expect, it } from "vitest";
import {
  buildCitationGraph,
  celexFromUrl,
  type CitationGraph,
} from "../../../ui/research/citationGraph";
import { layoutCitationRing } from "../../../ui/research/citationRing";
import { hitRadius } from "../../../ui/research/hitRadius";

describe("celexFromUrl", () => {
  it.each([
    ["https://eur-lex.europa.eu/legal-content/EN/ALL/?uri=CELEX:32011L0083&from=EN", "32011L0083"],
    ["https://x/?uri=celex:62019cj0311#top", "62019cj0311"],
    ["https://x/?uri=CELEX%3A62019CJ0311", ""],
    ["https://x/?uri=CELEX:&a", ""],
    ["", ""],
    [undefined, ""],
  ])("%j gives %j", (url, celex) => expect(celexFromUrl(url)).toBe(celex));
});

describe("buildCitationGraph", () => {
  const graphOf = (record: Record<string, unknown>) => buildCitationGraph(record, "eurlex");

  it("has no nodes without a record", () => {
    expect(buildCitationGraph(null, "eurlex")).toEqual({ nodes: [], links: [] });
  });

  it("puts the case first and drops repeated documents and the case itself", () => {
    const graph = graphOf({
      celex: "62018cj0001",
      cited_documents: [
        "62017CJ0301",
        { celex: "62017cj0301", title: "Same document" },
        "62018CJ0001",
        "Opinion of the Advocate General",
      ],
    });
    expect(graph.nodes).toEqual([
      { id: "62018CJ0001", token: "62018CJ0001", group: 0 },
      { id: "62017CJ0301", token: "62017CJ0301", group: 1 },
      {
        id: "Opinion of the Advocate General",
        token: "OPINION OF THE ADVOCATE GENERAL",
        group: 1,
      },
    ]);
    expect(graph.links).toEqual([
      { source: "62018CJ0001", target: "62017CJ0301" },
      { source: "62018CJ0001", target: "Opinion of the Advocate General" },
    ]);
  });

  it("names a case without CELEX CASE, and cuts long ids to 80 characters", () => {
    const label = "x".repeat(100);
    const graph = graphOf({ cited_documents: [label] });
    expect(graph.nodes[0].id).toBe("CASE");
    expect(graph.nodes[1].id).toBe("x".repeat(80));
    expect(graph.nodes[1].token).toBe("X".repeat(100));
  });

  it("takes the CELEX number of an address, and the label when the colon is encoded", () => {
    const graph = graphOf({
      celex: "C",
      cited_documents: [
        { title: "Directive", url: "https://e/?uri=CELEX:32011L0083&from=EN" },
        { title: "Encoded", url: "https://e/?uri=CELEX%3A32011L0084" },
        { title: "Blank", url: "https://e/?uri=CELEX:  &x" },
      ],
    });
    expect(graph.nodes.slice(1).map((node) => [node.id, node.token])).toEqual([
      ["Directive", "32011L0083"],
      ["Encoded", "ENCODED"],
      ["Blank", "Blank"],
    ]);
  });
});

describe("layoutCitationRing", () => {
  const graphWith = (cited: number): CitationGraph => ({
    nodes: [
      { id: "C", token: "C", group: 0 },
      ...Array.from({ length: cited }, (_, i) => ({
        id: `N${i}`,
        token: `N${i}`,
        group: 1 as const,
      })),
    ],
    links: Array.from({ length: cited }, (_, i) => ({ source: "C", target: `N${i}` })),
  });
  /** Each cited node's distance from the centre and its angle from straight above, clockwise. */
  function polar(panelWidth: number, cited: number) {
    const laid = layoutCitationRing(graphWith(cited), panelWidth);
    const [centre, ...nodes] = laid.nodes;
    return {
      centre: [centre.fx, centre.fy],
      radii: nodes.map((node) => Math.hypot(node.fx! - centre.fx!, node.fy! - centre.fy!)),
      first: nodes[0] && [nodes[0].fx! - centre.fx!, nodes[0].fy! - centre.fy!],
      laid,
    };
  }
  const distinct = (radii: number[]) => [...new Set(radii.map((r) => Number(r.toFixed(1))))];

  it.each([
    // panel width, cited documents, centre x, ring radii
    [420, 10, 190, [130]],
    [420, 31, 190, [130]],
    [420, 32, 190, [132.4]],
    [420, 40, 190, [165.5]],
    [420, 41, 190, [167.2, 186.2]],
    [300, 20, 140, [130]],
    [300, 30, 140, [130, 137.2]],
    [280, 29, 140, [130]],
    [460, 44, 210, [182.1]],
    [460, 45, 210, [184.8, 205.8]],
    [800, 60, 380, [184.8, 205.8]],
  ])("at %i px, %i cited documents lie round (%i, 210) at %j", (width, cited, x, radii) => {
    const { centre, radii: measured } = polar(width, cited);
    expect(centre).toEqual([x, 210]);
    expect(distinct(measured)).toEqual(radii);
  });

  it("starts each ring straight above the centre and goes clockwise", () => {
    const ten = polar(420, 10);
    expect(ten.first![0]).toBeCloseTo(0);
    expect(ten.first![1]).toBeCloseTo(-130);
    const second = ten.laid.nodes[2];
    expect(second.fx! - 190).toBeCloseTo(130 * Math.sin((2 * Math.PI) / 10));
    const outer = polar(420, 41).laid.nodes[41];
    expect([outer.fx! - 190, outer.fy! - 210].map((v) => Number(v.toFixed(1)))).toEqual([
      0, -186.2,
    ]);
  });

  it("places a lone case at the centre, and copies nodes and links", () => {
    const graph = graphWith(0);
    const laid = layoutCitationRing(graph, 420);
    expect(laid.nodes).toEqual([
      { id: "C", token: "C", group: 0, fx: 190, fy: 210, x: 190, y: 210 },
    ]);
    expect(laid.nodes[0]).not.toBe(graph.nodes[0]);
    // A fit before the component has placed the nodes measures these start positions.
    const ring = layoutCitationRing(graphWith(30), 420).nodes;
    expect(ring.every((node) => node.x === node.fx && node.y === node.fy)).toBe(true);
    const withLinks = graphWith(2);
    expect(layoutCitationRing(withLinks, 420).links[0]).not.toBe(withLinks.links[0]);
    expect(layoutCitationRing({ nodes: [], links: [] }, 420)).toEqual({ nodes: [], links: [] });
  });

  it("gives nodes with one id the slot of the first of them", () => {
    const graph = graphWith(3);
    graph.nodes[3] = { ...graph.nodes[3], id: "N0" };
    const laid = layoutCitationRing(graph, 420).nodes;
    expect([laid[3].fx, laid[3].fy]).toEqual([laid[1].fx, laid[1].fy]);
  });
});

describe("hitRadius", () => {
  it.each([
    [0, 1, 16],
    [1, 1, 14],
    [1, 2, 14],
    [1, 0.45, 14],
    [1, 0.2, 6.2],
    [0, 0.12, 4.3],
  ] as const)("group %i at zoom %f reacts within %f px on the screen", (group, zoom, px) => {
    expect(hitRadius(group, zoom) * zoom).toBeCloseTo(px, 1);
  });
});
