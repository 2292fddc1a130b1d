// Real readers for exported files: the ZIP package, mammoth and LibreOffice.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import JSZip from "jszip";

/** Every entry of the package, XML ones as text. */
export async function packageEntries(bytes: Uint8Array): Promise<Map<string, string>> {
  const zip = await JSZip.loadAsync(bytes);
  const entries = new Map<string, string>();
  for (const file of Object.values(zip.files)) {
    if (!file.dir && /\.(xml|rels)$/.test(file.name))
      entries.set(file.name, await file.async("string"));
  }
  return entries;
}

/** Null when well-formed, else the parser's complaint. */
export function xmlProblem(text: string): string | null {
  const parsed = new DOMParser().parseFromString(text, "application/xml");
  return parsed.getElementsByTagName("parsererror")[0]?.textContent ?? null;
}

/** The file as LibreOffice reads it, converted to plain text, in a profile of its own. */
export function libreOfficeText(bytes: Uint8Array, name: string, inputFilter?: string): string {
  const folder = mkdtempSync(join(tmpdir(), "tessivar-office-"));
  try {
    const input = join(folder, name);
    writeFileSync(input, bytes);
    execFileSync(
      "soffice",
      [
        `-env:UserInstallation=file://${join(folder, "profile")}`,
        "--headless",
        ...(inputFilter ? [`--infilter=${inputFilter}`] : []),
        "--convert-to",
        "txt:Text",
        "--outdir",
        join(folder, "out"),
        input,
      ],
      { stdio: "pipe", timeout: 120_000 },
    );
    return readFileSync(join(folder, "out", name.replace(/\.[^.]+$/, ".txt")), "utf8");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
