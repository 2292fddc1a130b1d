// A password-protected PDF asks with the page's prompt; a cancelled prompt ends the load.
import { PasswordResponses } from "react-pdf";

export const passwordNotGivenMessage =
  "This PDF is protected by a password, and no password was given.";

type PasswordAnswer = (password: string | null) => void;

export function askPdfPassword(answer: PasswordAnswer, reason: number): void {
  const question =
    reason === PasswordResponses.INCORRECT_PASSWORD
      ? "Invalid password. Please try again."
      : "Enter the password to open this PDF file.";
  const password = typeof window.prompt === "function" ? window.prompt(question) : null;
  // PDF.js rejects the load with an error given in place of a password, instead of asking again.
  (answer as (password: string | Error) => void)(
    password === null ? new Error(passwordNotGivenMessage) : password,
  );
}
