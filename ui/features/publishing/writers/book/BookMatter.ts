import type { UiDictionary } from "../../../../i18n";
import type { Universe } from "../../../universe/model";
import { defaultRightsText } from "../../model/defaultRightsText";
import type { PublishSettings } from "../../model/PublishSettings";
import { fillTemplate, type TemplateVariables } from "../../model/templateVariables";
import { nonBlank, textParagraphs } from "../shared/plainTexts";

/** A contributor of the title page: the trimmed name and the role's label. */
export interface TitlePageContributor {
  name: string;
  role: string;
}

/** The lines a title page may show; each writer shows those its format has room for. Blank lines are none. */
export interface TitlePage {
  title: string;
  subtitle?: string;
  /** The trimmed series and the volume, joined by a middle dot. */
  series?: string;
  author?: string;
  contributors: readonly TitlePageContributor[];
  publisher?: string;
  /** The description's paragraphs (`textParagraphs`); none when it is blank. */
  synopsis: readonly string[];
}

/** The texts of the front and back matter, whichever pages the settings switch on. */
export interface BookMatter {
  titlePage: TitlePage;
  /** The rights page's paragraphs: the user's own text with its variables filled in, else the generated one. */
  rights: readonly string[];
  /** The dedication's paragraphs; none when it is blank. */
  dedication?: readonly string[];
  /** The about-the-author page: the trimmed author (else the dictionary's label) and the text's paragraphs. */
  aboutAuthor?: { title: string; paragraphs: readonly string[] };
}

/** What the matter is made of: the book's records, its settings and the moment of the export. */
export interface MatterSources {
  universe: Universe;
  settings: PublishSettings;
  version: string;
  now: Date;
  /** The interface texts of the moment the export started. */
  texts: UiDictionary;
  variables: TemplateVariables;
}

/** A matter text with its variables filled in, or nothing when it is blank. */
function filledMatterText(template: string | undefined, variables: TemplateVariables): string | undefined {
  const trimmed = template?.trim() ?? "";
  return trimmed === "" ? undefined : fillTemplate(trimmed, variables);
}

function titlePage({ universe, texts }: MatterSources): TitlePage {
  const metadata = universe.metadata ?? {};
  const { seriesIndex } = metadata;
  const volume = seriesIndex === undefined || seriesIndex === null ? "" : String(seriesIndex).trim();
  const contributors = (metadata.contributors ?? []).flatMap(({ name, role }) => {
    const trimmed = nonBlank(name);
    // A role the page never offers prints as stored.
    return trimmed === undefined ? [] : [{ name: trimmed, role: texts.publish.contributorRole[role] ?? String(role) }];
  });
  const description = nonBlank(universe.description);
  return {
    title: universe.name,
    subtitle: nonBlank(metadata.subtitle),
    series: nonBlank([metadata.series?.trim() ?? "", volume].filter((part) => part !== "").join(" · ")),
    author: nonBlank(metadata.author),
    contributors,
    publisher: nonBlank(metadata.publisher),
    synopsis: description === undefined ? [] : textParagraphs(description),
  };
}

export function bookMatter(sources: MatterSources): BookMatter {
  const { universe, settings, variables } = sources;
  const rights =
    filledMatterText(settings.frontMatter.rightsPageText, variables) ?? defaultRightsText(universe, sources.version, sources.now);
  const dedication = filledMatterText(settings.frontMatter.dedicationText, variables);
  const aboutAuthor = filledMatterText(settings.backMatter.aboutAuthorText, variables);
  return {
    titlePage: titlePage(sources),
    rights: textParagraphs(rights),
    dedication: dedication === undefined ? undefined : textParagraphs(dedication),
    aboutAuthor:
      aboutAuthor === undefined
        ? undefined
        : {
            title: nonBlank(universe.metadata?.author) ?? sources.texts.publish.backMatter.aboutAuthor,
            paragraphs: textParagraphs(aboutAuthor),
          },
  };
}
