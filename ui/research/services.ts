// The two compiled-in addresses of the research panel; config/services.json is also read by the
// native build for the HTTP scope.
import services from "../../config/services.json";

export const caseServiceBaseUrl: string = services.caseServiceBaseUrl;
export const eurLexSiteUrl: string = services.eurLexSiteUrl;

/** The EUR-Lex page of a CELEX number; only the number is encoded. */
export function eurLexPageUrl(celex: string): string {
  return `${eurLexSiteUrl}/legal-content/EN/ALL/?uri=CELEX:${encodeURIComponent(celex)}`;
}
