// Records of the case-law stand-in, keyed by route, each with the answers given in turn.

const judgment = (celex, fields = {}) => ({ celex, ...fields });
const cited = (count, from) =>
  Array.from({ length: count }, (_, i) => `6${2000 + from + i}CJ0${100 + i}`);

/** A judgment with dozens of citations in every form the service sends. */
export const mainCelex = "62018CJ0001";
export const mainJudgment = judgment(mainCelex, {
  ecli: "ECLI:EU:C:2019:100",
  date: "2019-02-14",
  title: "Main judgment",
  operative_part: "1. The reference is admissible.\n2. Article 34 TFEU precludes the rule.",
  judgment_text: "Full text of the main judgment.",
  cited_documents: [
    ...cited(24, 10),
    "Judgment of 2016, 62016CJ0200, para 12",
    '{"celex":"62017cj0300","title":"Commission v Council <Grand Chamber>"}',
    { celex: "62017CJ0301", title: "Case C-301/17" },
    {
      title: "Directive 2011/83",
      url: "https://eur-lex.europa.eu/legal-content/EN/ALL/?uri=CELEX:32011L0083&from=EN",
    },
    "62017CJ0301",
    mainCelex,
    "Opinion of the Advocate General in the main case",
  ],
  classifications: {
    subject_matter: "Free movement of goods",
    procedureType: ["Reference for a preliminary ruling"],
    cited_documents: ["62014CJ0050"],
  },
  court: "Court of Justice",
  keywords: ["goods", 34],
  judges: [{ category: "President", value: "K. Lenaerts" }],
  parties: { applicant: "X", defendant: "Y" },
});

/** Cited by the main judgment; classifications as a list; cites the next one. */
export const chainCelex = "62017CJ0301";
const chainJudgment = judgment(chainCelex, {
  ecli: "ECLI:EU:C:2018:301",
  operative_part: "The action is dismissed.",
  classifications: [{ key: "subject", values: ["Competition", "State aid", ""] }, 0],
  cited_documents: ["62016CJ0200"],
  judgment_text: "Full text of C-301/17.",
});

/** The end of the chain: classifications as text, no operative part, no metadata. */
export const chainEndCelex = "62016CJ0200";
const chainEnd = judgment(chainEndCelex, { classifications: "Environment" });

export const verdictEcli = "ECLI:NL:HR:2020:1234";
const verdict = {
  ecli: verdictEcli,
  title: "Hoge Raad, uitspraak over huurrecht",
  summary: "Samenvatting van de uitspraak.",
  decision: "Het cassatieberoep wordt verworpen.",
  instantie: "Hoge Raad",
};

/** A record for the benchmark: 45 citations and 300 KB of judgment text. */
export const heavyCelex = "62020CJ0045";
export const heavyJudgment = judgment(heavyCelex, {
  ecli: "ECLI:EU:C:2021:45",
  date: "2021-03-01",
  operative_part: "Operative part of the heavy judgment.",
  judgment_text: "Paragraph of a long judgment text. ".repeat((300 * 1024) / 35),
  cited_documents: cited(45, 30),
});

/** A record whose judgment text is 5 MB of paragraphs. */
export const largeTextCelex = "62021CJ0500";
const paragraph =
  "The Court finds that the measure at issue restricts the free movement of goods. ";
export const largeText = (paragraph.repeat(6) + "\n\n").repeat(
  Math.ceil((5 * 1024 * 1024) / (paragraph.length * 6 + 2)),
);

export const failing = {
  notFound: "62000CJ0404",
  notFoundEmpty: "62000CJ0405",
  emptyBody: "62000CJ0200",
  nullBody: "62000CJ0201",
  busyOnce: "62000CJ0503",
  slow: "62000CJ0408",
  slowFirst: "62000CJ0777",
};

/** The stand-in's answers; `slowMs` is how long the slow records wait before answering. */
export function caseAnswers({ slowMs = 1500 } = {}) {
  const eu = (celex) => `/judgment/${celex}`;
  return {
    [eu(mainCelex)]: [{ json: mainJudgment }],
    [eu(chainCelex)]: [{ json: chainJudgment }],
    [eu(chainEndCelex)]: [{ json: chainEnd }],
    [eu(heavyCelex)]: [{ json: heavyJudgment }],
    [eu(largeTextCelex)]: [{ json: judgment(largeTextCelex, { judgment_text: largeText }) }],
    [`/api/rs/verdict/${verdictEcli}`]: [{ json: verdict }],
    [eu(failing.notFound)]: [{ status: 404, json: { error: "Judgment not found" } }],
    [eu(failing.notFoundEmpty)]: [{ status: 404, body: "" }],
    [eu(failing.emptyBody)]: [{ body: "" }],
    [eu(failing.nullBody)]: [{ body: "null" }],
    [eu(failing.busyOnce)]: [
      { status: 503, json: { error: "Service busy" } },
      { json: judgment(failing.busyOnce, { title: "After a retry" }) },
    ],
    [eu(failing.slow)]: [
      { delayMs: slowMs, json: judgment(failing.slow, { title: "Late answer" }) },
      { json: judgment(failing.slow, { title: "Answer of the retry" }) },
    ],
    [eu(failing.slowFirst)]: [
      { delayMs: slowMs, json: judgment(failing.slowFirst, { operative_part: "Slow answer" }) },
    ],
  };
}
